/*
 * Drives the save-transfer screens: one popup object, built on first use, switches the screens of
 * its clip and passes the player's taps to the store's transfer calls. Each request shows
 * "tushinchu", starts the call with a callback, and the matching send_res, send_can_res or
 * send_get_res then shows the outcome. The stored "dataikou" value is 1 while a sent save stands,
 * and it decides whether the sent screen comes back. The clip moves between held_ and the display
 * tree, so its owner changes with each show and close.
 */
#include "save/DataIkouPop.h"

#include "platform/Clipboard.h"
#include "platform/TextField.h"
#include "platform/symbols/ChildLookup.h"
#include "platform/symbols/SymbolLibrary.h"
#include "save/MySqlLite.h"
#include "save/SaveTransfer.h"
#include "shell/Main.h"
#include "shell/MyClickManager.h"

#include <utility>

namespace {
// The static is built on the first call, and as a pointer it can be emptied by reset and filled
// again by instance.
std::unique_ptr<DataIkouPop>& slot()
{
    static std::unique_ptr<DataIkouPop> p;
    return p;
}

std::string trimmed(const std::string& s)
{
    const char* blanks = " \t\r\n";
    auto b = s.find_first_not_of(blanks);
    if (b == std::string::npos)
        return {};
    // This search cannot fail, since a non-blank character was found above. A text of blanks alone
    // has already returned empty.
    auto e = s.find_last_not_of(blanks);
    return s.substr(b, e - b + 1);
}

std::string storedText(MySqlLite* so, const std::string& key)
{
    if (!so)
        return {};
    auto it = so->data.find(key);
    // A missing, null or undefined entry reads as empty text, so callers need no check of their
    // own.
    if (it == so->data.end() || it->second.isNull() || it->second.isUndefined())
        return {};
    return it->second.isText() ? it->second.text() : it->second.toString();
}

int storedInt(MySqlLite* so, const std::string& key)
{
    if (!so)
        return 0;
    auto it = so->data.find(key);
    // A missing entry reads as 0, the same as "no save sent".
    return it == so->data.end() ? 0 : it->second.toInt();
}

// The screens that hideAll turns off. "tushinchu" is one of them, so going to another screen
// through hideAll also ends the waiting display.
const char* const SCREENS[] = {"top_in", "sousin_in", "sousin2_in", "jusin_in", "jusin2_in", "tushinchu"};
// The import screen's failure notices, one for each reason an import fails.
const std::pair<SaveTransfer::ImportFailure, const char*> IMPORT_FAILURES[] = {
    {SaveTransfer::ImportFailure::Connection, "jusin_in.ng_mc"},
    {SaveTransfer::ImportFailure::NotASave, "jusin_in.ng_mc4"},
    {SaveTransfer::ImportFailure::TooLarge, "jusin_in.ng_mc5"},
    {SaveTransfer::ImportFailure::Storage, "jusin_in.ng_mc6"},
};
// The import screen's input fields, each with the notice that tells it is wrong.
const std::pair<const char*, const char*> IMPORT_FIELDS[] = {{"jusin_in.input_mc.savekey_txt", "jusin_in.ng_mc2"},
                                                             {"jusin_in.input_mc.rand_id_txt", "jusin_in.ng_mc3"}};
} // namespace

DataIkouPop& DataIkouPop::instance()
{
    if (!slot())
        slot().reset(new DataIkouPop());
    return *slot();
}

bool DataIkouPop::exists() { return slot() != nullptr; }

void DataIkouPop::reset()
{
    // On the display tree the clip belongs to its parent and has to be taken off there. While
    // held_ has it, destroying the popup destroys the clip too.
    if (auto& p = slot(); p && p->clip_ && p->clip_->parent() && !p->held_)
        p->clip_->removeAndBury();
    slot().reset();
}

void DataIkouPop::show() { instance().doShow(); }

void DataIkouPop::close()
{
    // The exists test comes first because instance would otherwise build the whole popup just to
    // close it.
    if (exists() && instance().showFlg == 1)
        instance().doClose();
}

void DataIkouPop::afterSceneChange()
{
    Main* m = Main::getInstance();
    MySqlLite* so = m ? m->so : nullptr;
    // torikomiSaikidou goes before the stored value: in that state doShow raises the clip but
    // leaves the screen inside it as it is.
    if (so && so->torikomiSaikidou)
        show();
    else if (storedInt(so, "dataikou") == 1)
        show();
    else
        close();
}

DataIkouPop::DataIkouPop()
{
    held_ = rt::SymbolLibrary::instance().create("DataIkouMC");
    // Has to be set before the first use of field or part, which reach the clip through clip_ and
    // not through held_.
    clip_ = held_.get();
    field("umeume").visible = false;
    // The two import fields take typed and pasted text; a change takes the field's notice away,
    // which no longer speaks of what the field holds.
    for (const auto& [f, notice] : IMPORT_FIELDS) {
        auto& tf = field(f);
        tf.type = rt::TextFieldType::Input;
        tf.multiline = false;
        tf.maxChars = 16;
        tf.addEventListener(rt::Event::CHANGE, [this, n = notice](rt::Event&) { setVisible(n, false); }, *this);
    }
}

rt::DisplayObject& DataIkouPop::part(const std::string& path) { return rt::child<rt::DisplayObject>(*clip_.get(), path); }
rt::TextField& DataIkouPop::field(const std::string& path) { return rt::child<rt::TextField>(*clip_.get(), path); }
void DataIkouPop::setVisible(const std::string& path, bool on) { part(path).visible = on; }

MySqlLite* DataIkouPop::store() const
{
    Main* m = Main::getInstance();
    return m ? m->so : nullptr;
}

bool DataIkouPop::transferBusy() const
{
    MySqlLite* so = store();
    return so && so->transfer().busy();
}

void DataIkouPop::doShow()
{
    Main* m = Main::getInstance();
    if (!m)
        return;
    // A filled held_ means the clip is off the tree. Controls are registered only on this way in
    // and dropped in doClose, so a repeated show does not register them twice.
    if (held_) {
        m->addChild(std::move(held_));
        registerControls();
    } else {
        // Already shown: only raised to the top again.
        m->setChildIndex(*clip_.get(), m->numChildren() - 1);
    }
    showFlg = 1;
    MySqlLite* so = store();
    // Returns before hideAll, so the screen that was up, such as the one for a finished import,
    // stays visible.
    if (so && so->torikomiSaikidou)
        return;
    hideAll();
    if (storedInt(so, "dataikou") == 1) {
        // The key and id come from the store, which is how the sent screen can be filled again
        // after a restart.
        showSent(storedText(so, "savekey"), storedText(so, "rand_id"));
        return;
    }
    setVisible("top_in", true);
}

void DataIkouPop::doClose()
{
    Main* m = Main::getInstance();
    // Ownership goes back from the parent to held_, so the clip lives on with its screens
    // unchanged and an answer that arrives after closing still finds its parts. The cast holds
    // because this same object was created as a MovieClip. If the parent has already destroyed the
    // clip, clip_ is empty and nothing is taken.
    if (!held_ && clip_ && clip_->parent())
        held_.reset(static_cast<rt::MovieClip*>(clip_->parent()->removeChild(*clip_.get()).release()));
    showFlg = 0;
    if (m && m->myClickManager && clip_)
        m->myClickManager->removeEventListenerAll(*clip_.get());
}

void DataIkouPop::registerControls()
{
    Main* m = Main::getInstance();
    if (!m || !m->myClickManager)
        return;
    MyClickManager& mcm = *m->myClickManager;
    // The handlers sit in the click manager and may outlive the popup, so they hold it weakly and
    // do nothing once it is gone.
    rt::WeakRef<DataIkouPop> self(this);
    // While a transfer runs every control does nothing: a second tap must not clear the key
    // or start another request under the one in flight.
    auto on = [&](const std::string& path, void (DataIkouPop::*action)()) {
        mcm.addEventListener(part(path), [self, action](rt::Event&) {
            if (auto* p = self.get(); p && !p->transferBusy())
                (p->*action)();
        });
    };
    on("top_in.closeBtn", &DataIkouPop::doClose);
    on("top_in.okuruBtn", &DataIkouPop::showSend);
    on("top_in.torikomuBtn", &DataIkouPop::showImport);
    on("sousin_in.closeBtn", &DataIkouPop::doClose);
    on("sousin_in.sendBtn", &DataIkouPop::onSend);
    // Copying is allowed during a transfer, unlike the other actions, since it reads the store and
    // changes neither the key nor the id.
    mcm.addEventListener(part("sousin2_in.send_ok_mc.copyBtn"), [self](rt::Event&) {
        if (auto* p = self.get())
            p->copy("savekey", "sousin2_in.send_ok_mc.copyMC");
    });
    mcm.addEventListener(part("sousin2_in.send_ok_mc.copyBtn2"), [self](rt::Event&) {
        if (auto* p = self.get())
            p->copy("rand_id", "sousin2_in.send_ok_mc.copyMC2");
    });
    on("sousin2_in.canBtn", &DataIkouPop::onCancel);
    mcm.addEventListener(part("sousin2_in.contactButton"), [](rt::Event&) {});
    on("jusin_in.closeBtn", &DataIkouPop::doClose);
    // Pasting needs an argument and so cannot go through "on"; it repeats the busy test because it
    // would change the fields under a running import.
    mcm.addEventListener(part("jusin_in.input_mc.haritukeBtn"), [self](rt::Event&) {
        if (auto* p = self.get(); p && !p->transferBusy())
            p->paste("jusin_in.input_mc.savekey_txt");
    });
    mcm.addEventListener(part("jusin_in.input_mc.haritukeBtn2"), [self](rt::Event&) {
        if (auto* p = self.get(); p && !p->transferBusy())
            p->paste("jusin_in.input_mc.rand_id_txt");
    });
    on("jusin_in.jusinBtn", &DataIkouPop::onImport);
}

void DataIkouPop::hideAll()
{
    for (const char* s : SCREENS)
        setVisible(s, false);
}

// Does not hide the other screens: both callers run hideAll first.
void DataIkouPop::showSent(const std::string& savekey, const std::string& rand_id)
{
    setVisible("sousin2_in", true);
    field("sousin2_in.send_ok_mc.savekey_txt").setText(savekey);
    field("sousin2_in.send_ok_mc.rand_id_txt").setText(rand_id);
    setVisible("sousin2_in.canBtn", true);
    setVisible("sousin2_in.ng_mc", false);
}

void DataIkouPop::showSend()
{
    hideAll();
    setVisible("sousin_in", true);
    setVisible("sousin_in.sendBtn", true);
    setVisible("sousin_in.ng_mc", false);
}

void DataIkouPop::showImport()
{
    hideAll();
    setVisible("jusin_in", true);
    for (const char* n : {"jusin_in.ng_mc2", "jusin_in.ng_mc3"})
        setVisible(n, false);
    hideImportFailure();
    field("jusin_in.input_mc.savekey_txt").setText("");
    field("jusin_in.input_mc.rand_id_txt").setText("");
}

void DataIkouPop::onSend()
{
    MySqlLite* so = store();
    if (!so)
        return;
    setVisible("tushinchu", true);
    setVisible("sousin_in.ng_mc", false);
    // The old key is wiped and flushed before the request starts. If the application stops midway,
    // the next start finds 0 and does not show the sent screen with a key that no longer counts.
    so->data["dataikou"] = SaveValue(0);
    so->data["savekey"] = SaveValue("");
    so->data["rand_id"] = SaveValue("");
    so->flush();
    rt::WeakRef<DataIkouPop> self(this);
    bool started = so->sendSaveData([self](int ok, const std::string& key, const std::string& id) {
        if (auto* p = self.get())
            p->send_res(ok, key, id);
    });
    // A send that could not start takes the path of a failed one, which removes the waiting
    // display and shows the notice.
    if (!started)
        send_res(0, "", "");
}

void DataIkouPop::onCancel()
{
    MySqlLite* so = store();
    if (!so)
        return;
    setVisible("tushinchu", true);
    rt::WeakRef<DataIkouPop> self(this);
    // Cancels the pair held in the store, not the text shown on the screen.
    bool started = so->sendSaveCan(storedText(so, "savekey"), storedText(so, "rand_id"), [self](int ok) {
        if (auto* p = self.get())
            p->send_can_res(ok);
    });
    if (!started)
        send_can_res(0);
}

void DataIkouPop::onImport()
{
    MySqlLite* so = store();
    if (!so)
        return;
    setVisible("jusin_in.ng_mc2", false);
    setVisible("jusin_in.ng_mc3", false);
    std::string key = field("jusin_in.input_mc.savekey_txt").text();
    std::string id = field("jusin_in.input_mc.rand_id_txt").text();
    bool bad = false;
    // Both fields are tested before returning, so two wrong entries show two notices at once. The
    // length test below works the same way.
    if (key.empty()) {
        setVisible("jusin_in.ng_mc2", true);
        bad = true;
    }
    if (id.empty()) {
        setVisible("jusin_in.ng_mc3", true);
        bad = true;
    }
    if (bad)
        return;
    // Blanks around a pasted key are dropped before counting. An entry of blanks alone passes the
    // empty test above and is then judged by its length.
    key = trimmed(key);
    id = trimmed(id);
    if (SaveTransfer::charCount(key) != SAVEKEY_LENGTH) {
        setVisible("jusin_in.ng_mc2", true);
        bad = true;
    }
    if (SaveTransfer::charCount(id) != RAND_ID_LENGTH) {
        setVisible("jusin_in.ng_mc3", true);
        bad = true;
    }
    if (bad)
        return;
    hideImportFailure();
    setVisible("tushinchu", true);
    rt::WeakRef<DataIkouPop> self(this);
    bool started = so->getSaveData(key, id, [self](int ok) {
        if (auto* p = self.get())
            p->send_get_res(ok);
    });
    if (!started) {
        setVisible("tushinchu", false);
        // No transfer ran, so the reason is given here and not asked from the transfer as
        // send_get_res does.
        showImportFailure(SaveTransfer::ImportFailure::Connection);
    }
}

void DataIkouPop::copy(const std::string& key, const char* notice)
{
    rt::Clipboard::setText(storedText(store(), key));
    // The notice is played from frame 2 if it is a MovieClip; with another kind of object the text
    // is still copied, without the animation.
    if (auto* c = dynamic_cast<rt::MovieClip*>(&part(notice)))
        c->gotoAndPlay(2);
}

void DataIkouPop::paste(const char* f)
{
    auto& tf = field(f);
    tf.setText(rt::Clipboard::getText());
    // A paste is the player's change, as typing is.
    tf.dispatchEvent(rt::Event::CHANGE);
}

void DataIkouPop::send_res(int ok, const std::string& savekey, const std::string& rand_id)
{
    if (ok == 1) {
        hideAll();
        showSent(savekey, rand_id);
        if (MySqlLite* so = store()) {
            // Only the mark is written here. The key and id must already be in the store, because
            // copy and a later doShow read them from there.
            so->data["dataikou"] = SaveValue(1);
            so->flush();
        }
        return;
    }
    setVisible("tushinchu", false);
    setVisible("sousin_in.ng_mc", true);
}

void DataIkouPop::send_can_res(int ok)
{
    // Only 0 is a failure here, while send_res takes only 1 as success. After a failure "dataikou"
    // stays 1, so the sent save keeps its screen and can be cancelled again.
    if (ok == 0) {
        setVisible("tushinchu", false);
        setVisible("sousin2_in.ng_mc", true);
        return;
    }
    if (MySqlLite* so = store()) {
        so->data["dataikou"] = SaveValue(0);
        so->data["savekey"] = SaveValue("");
        so->flush();
    }
    // Its hideAll also takes away the waiting display.
    showSend();
}

void DataIkouPop::hideImportFailure()
{
    for (const auto& [why, notice] : IMPORT_FAILURES)
        setVisible(notice, false);
}

void DataIkouPop::showImportFailure(SaveTransfer::ImportFailure why)
{
    hideImportFailure();
    // The general notice stands in for a reason that has no entry in the table.
    const char* shown = "jusin_in.ng_mc";
    for (const auto& [reason, notice] : IMPORT_FAILURES)
        if (reason == why)
            shown = notice;
    setVisible(shown, true);
}

void DataIkouPop::send_get_res(int ok)
{
    setVisible("tushinchu", false);
    if (ok == 0) {
        MySqlLite* so = store();
        // The reason is read from the transfer that has just ended; without a store it counts as a
        // connection failure.
        showImportFailure(so ? so->transfer().importFailure() : SaveTransfer::ImportFailure::Connection);
        return;
    }
    hideAll();
    setVisible("jusin2_in", true);
}
