/*
 * Assembles the error texts as rich text in which "<br>" breaks the line. Values that can contain
 * arbitrary characters, namely the folder and the SQL texts, pass through escapeHtml; the other
 * string arguments are inserted as they are and must already be valid markup.
 */
#include "save/StorageMessages.h"

namespace StorageMessages {

namespace {
const char* IDEOGRAPHIC_SPACE = "\u3000";
// Shared by the master and save failures. saveDataFailure continues with a step 3, so the
// numbering here must end at 2.
const char* STEPS_1_AND_2 = "<br> 【手順その１】<br>アプリを再起動してください。<br>"
                            "<br> 【手順その２】<br>アプリを再起動してもこのエラーが発生する場合は、<br>"
                            "端末の電源を再起動し、アプリを起動してください。<br>";
} // namespace

// The unit is added here, so the argument is the bare figure.
std::string freeSpace(const std::string& freeBytesText)
{
    return "空き容量が不足しています。<br>50MB 以上の空き容量が必要です<br>残容量：" + freeBytesText + " byte";
}

std::string masterMissing() { return "マスターデータが存在しません"; }

std::string masterFailure(int code)
{
    return std::string("<br> エラーコード：") + std::to_string(code) + IDEOGRAPHIC_SPACE +
           "マスターデータの読み込みに失敗しました。<br>下記の手順を実施して下さい。<br>" + STEPS_1_AND_2;
}

std::string saveDataFailure(int code, const std::string& backupDate, const std::string& note)
{
    // The note goes in front of the sentence that introduces the steps, which is why it has to
    // bring its own line break.
    std::string s = std::string("<br> エラーコード：") + std::to_string(code) + IDEOGRAPHIC_SPACE + "\t" +
                    "セーブデータの読み込みに失敗しました。<br>" + note + "下記の手順を実施して下さい。<br>" + STEPS_1_AND_2 +
                    "<br> 【手順その3】<br>端末を再起動してもこのエラーが発生する場合は、<br>バックアップデータを使用します。<br>";
    // NOTE: without a backup file there is no date to promise; the button then reports the failure.
    if (backupDate.empty())
        return s + "バックアップデータが存在しません。<br>";
    return s + "バックアップデータを使用するボタンを押してください。<br>バックアップは  【" + backupDate +
           "】 までのデータになります。以降のデータは消失します。<br>" +
           "<br>※ボタンを押した後は、<br>画面が切り替わるまでしばらくお待ちください。";
}

std::string tooLargeNote(uint64_t maxBytes)
{
    // Whole division rounds down: 67108864 shows as 64MB, and a limit under 1048576 would show as
    // 0MB.
    return "セーブデータが大きすぎます（上限 " + std::to_string(maxBytes / (1024 * 1024)) + "MB）。<br>";
}

std::string restoreSuccess() { return "バックアップデータからの復旧に成功しました。<br>アプリを再起動してください。"; }

std::string restoreFailure() { return "バックアップデータから復旧できませんでした。"; }

std::string storageFull(const std::string& freeBytesText)
{
    return "データの書き込みに失敗しました。<br>ストレージの空き容量が不足している可能性があります。<br>残容量：" +
           freeBytesText + " byte";
}

std::string folderNotWritable(const std::string& folder)
{
    // A path may contain "&" or other markup characters, so it is escaped to appear literally.
    return "データの書き込みに失敗しました。<br>データの保存先に書き込めません。<br>保存先：" + escapeHtml(folder);
}

// Works byte by byte, which leaves UTF-8 intact because the bytes of its multi-byte characters are
// never ASCII. Escape a text once only: "&lt;" passed in again becomes "&amp;lt;".
std::string escapeHtml(const std::string& text)
{
    std::string out;
    for (char c : text) {
        switch (c) {
        case '&': out += "&amp;"; break;
        case '<': out += "&lt;"; break;
        case '>': out += "&gt;"; break;
        case '"': out += "&quot;"; break;
        case '\'': out += "&apos;"; break;
        default: out += c;
        }
    }
    return out;
}

// NOTE: the error's texts come from SQLite and may quote the file's own contents (a trigger's
// message, a table's name); they are shown as text, never read as markup.
std::string sqlError(int id, const std::string& message, const std::string& fullText)
{
    // Only the two messages are escaped; the breaks around them have to remain markup.
    return "SQLエラー<br>-------------------<br><br>" + std::to_string(id) + "<br>" + escapeHtml(message) + "<br>" +
           escapeHtml(fullText);
}

} // namespace StorageMessages
