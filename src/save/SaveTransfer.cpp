#include "save/SaveTransfer.h"

#include "platform/Base64.h"

#include "platform/Random.h"
#include "save/MySqlLite.h"
#include "save/OneSQL.h"
#include "save/SaveConfig.h"
#include "save/SaveFileCheck.h"

#include <sqlite3.h>

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>

namespace fs = std::filesystem;

namespace {
// The save file as the server sends it back. A form decoder turns an unescaped "+" into a blank,
// so blanks are read as "+"; anything else outside the alphabet fails.
std::optional<std::string> decodeSaveText(std::string text)
{
    for (char& c : text)
        if (c == ' ')
            c = '+';
    std::vector<unsigned char> out;
    if (!rt::Base64::decode(text, out))
        return std::nullopt;
    return std::string(out.begin(), out.end());
}

std::optional<std::string> readFile(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    if (!in)
        return std::nullopt;
    std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (in.bad())
        return std::nullopt;
    return bytes;
}

bool writeFile(const std::string& path, const std::string& bytes)
{
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    out.close();
    return !out.fail();
}

std::string makeUserId()
{
    static const char letters[] = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ";
    std::string id;
    for (int i = 0; i < 16; ++i) {
        int k = static_cast<int>(std::floor(rt::randomDouble() * 52));
        id += letters[k < 0 ? 0 : k > 51 ? 51 : k];
    }
    return id;
}

bool guardBound(const std::weak_ptr<void>& w)
{
    return w.owner_before(std::weak_ptr<void>{}) || std::weak_ptr<void>{}.owner_before(w);
}
} // namespace

size_t SaveTransfer::charCount(const std::string& s)
{
    size_t n = 0;
    for (unsigned char c : s)
        if ((c & 0xC0) != 0x80)
            ++n;
    return n;
}

bool SaveTransfer::typable(const std::string& code, size_t length)
{
    for (unsigned char c : code)
        if (c <= ' ' || c == 0x7f)
            return false;
    return charCount(code) == length;
}

SaveTransfer::SaveTransfer(MySqlLite& store) : store_(store) {}
SaveTransfer::~SaveTransfer() = default;

MyHTTP& SaveTransfer::myHTTP()
{
    if (!http_)
        http_ = std::make_unique<MyHTTP>(SaveConfig::instance().transferServer);
    return *http_;
}

// NOTE: the client stays busy for the fire-and-forget completion notice after an import, and a
// request it refused would never answer; so that counts as busy too.
bool SaveTransfer::busy() const { return state_ != State::Idle || (http_ && http_->busy()); }

// Nothing is sent or installed over a save that is already waiting for the restart.
bool SaveTransfer::refused() const { return busy() || store_.torikomiSaikidou; }

std::string SaveTransfer::appId() const { return std::to_string(SaveConfig::instance().appID); }

void SaveTransfer::setState(State s)
{
    state_ = s;
    if (on_state_change)
        on_state_change(s);
}

bool SaveTransfer::request(const char* path, rt::FormFields fields, std::function<void(const MyHTTPReply&)> next)
{
    return myHTTP()._request(path, fields, [this, next = std::move(next)](const MyHTTPReply& r) { next(r); });
}

bool SaveTransfer::sendSaveData(SendResult result, std::weak_ptr<void> guard)
{
    if (refused())
        return false;
    sendResult_ = std::move(result);
    guard_ = guard;
    guarded_ = guardBound(guard);
    savekey_.clear();
    randId_.clear();
    store_.data["savekey"] = SaveValue(std::string());
    store_.data["rand_id"] = SaveValue(std::string());
    store_.flush();
    auto it = store_.data.find("qv_user_id");
    if (it == store_.data.end() || it->second.isNullish() || it->second.toString().empty()) {
        store_.data["qv_user_id"] = SaveValue(makeUserId());
        store_.flush();
    }
    setState(State::GettingKey);
    if (!request(PATH_GET_SAVEKEY, {{"app_id", appId()}, {"qv_user_id", store_.data["qv_user_id"].toString()}},
                 [this](const MyHTTPReply& r) { afterKey(r); }))
        endSend(0);
    return true;
}

void SaveTransfer::afterKey(const MyHTTPReply& r)
{
    // A reply that says "ok" but issues no key or id the other device's form takes is as good as a
    // refusal: the player would be told the save was sent with a code that can never bring it back.
    if (!MyHTTP::succeeded(r) || !typable(MyHTTP::field(r, "savekey"), SAVEKEY_LENGTH) ||
        !typable(MyHTTP::field(r, "rand_id"), RAND_ID_LENGTH))
        return endSend(0);
    savekey_ = MyHTTP::field(r, "savekey");
    randId_ = MyHTTP::field(r, "rand_id");
    store_.data["savekey"] = SaveValue(savekey_);
    store_.data["rand_id"] = SaveValue(randId_);
    store_.flush();
    // The file that travels is the backup, taken now so that it carries the new key and id; an old
    // backup would send a save without them.
    if (!store_.backupEXE())
        return endSend(0);
    auto* db = OneSQL::instance();
    auto bytes = db ? readFile(db->backupFile()) : std::nullopt;
    if (!bytes)
        return endSend(0);
    setState(State::Uploading);
    if (!request(PATH_UPLOAD,
                 {{"jsonStr", rt::Base64::encode(*bytes)}, {"savekey", savekey_}, {"rand_id", randId_}, {"app_id", appId()}},
                 [this](const MyHTTPReply& r2) { endSend(MyHTTP::succeeded(r2) ? 1 : 0); }))
        endSend(0);
}

void SaveTransfer::endSend(int ok)
{
    auto result = std::move(sendResult_);
    sendResult_ = nullptr;
    setState(State::Idle);
    if (guarded_ && guard_.expired())
        return;
    // The sent screen shows what is stored: the key and id the uploaded file carries.
    if (result)
        result(ok, ok ? savekey_ : std::string(), ok ? randId_ : std::string());
}

void SaveTransfer::endOk(int ok)
{
    auto result = std::move(okResult_);
    okResult_ = nullptr;
    setState(State::Idle);
    if (guarded_ && guard_.expired())
        return;
    if (result)
        result(ok);
}

bool SaveTransfer::beginOk(OkResult result, std::weak_ptr<void> guard)
{
    if (refused())
        return false;
    okResult_ = std::move(result);
    guarded_ = guardBound(guard);
    guard_ = std::move(guard);
    return true;
}

bool SaveTransfer::sendSaveCan(const std::string& savekey, const std::string& rand_id, OkResult result,
                               std::weak_ptr<void> guard)
{
    if (!beginOk(std::move(result), std::move(guard)))
        return false;
    setState(State::Cancelling);
    if (!request(PATH_CANCEL, {{"savekey", savekey}, {"rand_id", rand_id}, {"app_id", appId()}},
                 [this](const MyHTTPReply& r) { endOk(MyHTTP::succeeded(r) ? 1 : 0); }))
        endOk(0);
    return true;
}

bool SaveTransfer::getSaveData(const std::string& savekey, const std::string& rand_id, OkResult result,
                               std::weak_ptr<void> guard)
{
    if (!beginOk(std::move(result), std::move(guard)))
        return false;
    importFailure_ = ImportFailure::None;
    setState(State::Downloading);
    if (!request(PATH_DOWNLOAD, {{"savekey", savekey}, {"rand_id", rand_id}, {"app_id", appId()}},
                 [this](const MyHTTPReply& r) { afterDownload(r); }))
        refuseImport(ImportFailure::Connection);
    return true;
}

void SaveTransfer::refuseImport(ImportFailure why, const std::string& detail)
{
    if (!detail.empty())
        std::fprintf(stderr, "save: the downloaded save is refused: %s\n", detail.c_str());
    importFailure_ = why;
    endOk(0);
}

void SaveTransfer::afterDownload(const MyHTTPReply& r)
{
    auto* db = OneSQL::instance();
    if (!MyHTTP::succeeded(r) || !db)
        return refuseImport(ImportFailure::Connection);
    savekey_ = MyHTTP::field(r, "savekey");
    randId_ = MyHTTP::field(r, "rand_id");
    const std::string text = MyHTTP::field(r, "jsonStr");
    // Refused before it is decoded: the text alone tells the size of the file.
    const uint64_t max = SaveFileCheck::MAX_SAVE_BYTES;
    if (text.size() > (max + 2) / 3 * 4)
        return refuseImport(ImportFailure::TooLarge, "its text is " + std::to_string(text.size()) +
                                                         " characters, more than a save of " + std::to_string(max) +
                                                         " bytes ever takes");
    if (!store_.backupEXE())
        return refuseImport(ImportFailure::Storage, "the backup could not be brought up to date first");
    auto bytes = decodeSaveText(text);
    if (!bytes)
        return refuseImport(ImportFailure::NotASave, "it is not Base64 text");
    if (bytes->empty())
        return refuseImport(ImportFailure::NotASave, "it is empty");
    std::error_code ec;
    if (!writeFile(db->tmpFile(), *bytes)) {
        // A half-written file (a full disk) is nothing to keep.
        fs::remove(db->tmpFile(), ec);
        return refuseImport(ImportFailure::Storage, db->tmpFile() + " could not be written");
    }
    // A save from outside is taken only as the stores' own tables, each holding rows, and nothing
    // else: a trigger, a view or anything else in it would run or block in every later start, and a
    // store missing or emptied would count as lost there and bring the old save back.
    auto check = SaveFileCheck::inspect(db->tmpFile(), db->storePrefixes());
    std::string why = check.sound()                                   ? std::string()
                      : check.verdict == SaveFileCheck::Verdict::Empty ? "it holds no table"
                                                                       : check.reason;
    for (const auto& p : db->storePrefixes())
        if (why.empty() && !check.tablesWithRows.count(MySqlLite::tableName(p)))
            why = std::string(check.tables.count(MySqlLite::tableName(p)) ? "it holds no rows of " : "it holds no ") +
                  MySqlLite::tableName(p);
    if (!why.empty()) {
        fs::remove(db->tmpFile(), ec);
        return refuseImport(check.tooLarge ? ImportFailure::TooLarge : ImportFailure::NotASave, why);
    }
    auto written = readFile(db->tmpFile());
    if (!written)
        return refuseImport(ImportFailure::Storage, db->tmpFile() + " could not be read back");
    setState(State::Checking);
    if (!request(PATH_CHECK,
                 {{"jsonStr", rt::Base64::encode(*written)}, {"savekey", savekey_}, {"rand_id", randId_}, {"app_id", appId()}},
                 [this](const MyHTTPReply& r2) { afterCheck(r2); }))
        refuseImport(ImportFailure::Connection);
}

// The installed file must be the downloaded one and hold the app-wide table with this key.
SaveTransfer::ImportFailure SaveTransfer::installChecked()
{
    auto* db = OneSQL::instance();
    std::error_code ec;
    if (!db->replaceDatabase(db->tmpFile()) || !fs::exists(db->dbFile(), ec))
        return ImportFailure::Storage;
    auto a = fs::file_size(db->tmpFile(), ec);
    auto b = ec ? 0 : fs::file_size(db->dbFile(), ec);
    if (ec || a != b)
        return ImportFailure::Storage;
    sqlite3* conn = OneSQL::openForeign(db->dbFile());
    if (!conn)
        return ImportFailure::Storage;
    bool ok = db->runStatementOn(conn, "select * from " + MySqlLite::tableName(store_.prefix()) + " WHERE KEY = 'savekey'",
                                 {}, OneSQL::OnError::Report);
    auto row = ok ? db->fetch() : std::nullopt;
    OneSQL::closeConnection(conn);
    if (row && row->size() >= 2 && (*row)[1] && *(*row)[1] == savekey_)
        return ImportFailure::None;
    std::fprintf(stderr, "save: the installed save is refused: it holds %s\n",
                 row ? "the save key of another transfer" : "no save key");
    return ImportFailure::NotASave;
}

void SaveTransfer::afterCheck(const MyHTTPReply& r)
{
    auto* db = OneSQL::instance();
    // Until the server has accepted the file the database stays open and the game goes on saving.
    if (!MyHTTP::succeeded(r) || !db)
        return refuseImport(ImportFailure::Connection);
    // The copy a failed install rolls back to: the database as it is right now, taken whether or not
    // this process wrote anything, so the rollback brings back exactly what the stores hold.
    if (!db->backupEXE(OneSQL::Backup::Always))
        return refuseImport(ImportFailure::Storage, "the copy to roll back to could not be made");
    store_._close();
    store_.torikomiSaikidou = true;
    ImportFailure installed = installChecked();
    std::error_code ec;
    fs::remove(db->tmpFile(), ec);
    if (installed != ImportFailure::None) {
        if (db->replaceDatabase(db->backupFile())) {
            db->reopen();
            store_.torikomiSaikidou = false;
        } else {
            std::fprintf(stderr, "save: the backup could not be put back after a failed import\n");
        }
        return refuseImport(installed);
    }
    myHTTP()._request(PATH_COMPLETE, {{"savekey", savekey_}, {"rand_id", randId_}, {"app_id", appId()}}, nullptr);
    endOk(1);
}
