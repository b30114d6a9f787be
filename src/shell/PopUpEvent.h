#pragma once

// The four phases a scene can hook per popup class.
enum class PopUpEvent { CLOSING, CLOSED, OPENING, OPENED };

inline const char* toString(PopUpEvent e)
{
    switch (e) {
    case PopUpEvent::CLOSING:
        return "CLOSING";
    case PopUpEvent::CLOSED:
        return "CLOSED";
    case PopUpEvent::OPENING:
        return "OPENING";
    case PopUpEvent::OPENED:
        return "OPENED";
    }
    return "";
}
