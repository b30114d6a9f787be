/*
 * Defines a set of event kinds and maps each to its own spelling as a static string.
 */
#pragma once

enum class AltEvent { COMPLETE, UPDATE, DISAPPEAR, CLOSING, CLOSED, OPENING, OPENED };

inline const char* toString(AltEvent e)
{
    switch (e) {
    case AltEvent::COMPLETE:
        return "COMPLETE";
    case AltEvent::UPDATE:
        return "UPDATE";
    case AltEvent::DISAPPEAR:
        return "DISAPPEAR";
    case AltEvent::CLOSING:
        return "CLOSING";
    case AltEvent::CLOSED:
        return "CLOSED";
    case AltEvent::OPENING:
        return "OPENING";
    case AltEvent::OPENED:
        return "OPENED";
    }
    /* Reached only by a value outside the enumerators, such as a cast integer. */
    return "";
}
