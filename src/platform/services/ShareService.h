#pragma once
#include "platform/BitmapData.h"
#include "platform/EventDispatcher.h"
#include "platform/services/ShareWriter.h"

#include <memory>
#include <string>
#include <vector>

namespace rt {

// The share facility. A desktop has no share sheet, so this one records each share, puts a shared
// text (with its link) on the clipboard, keeps what was shared as files in the "shares" folder of
// the app storage, written on a worker (ShareWriter), and says what it did in a notice over the
// screen, as a sheet would show itself. Its notifications (the outcome, then "closed") arrive as
// events once the files are written, on a later drain of the frame queue.
class ShareService : public EventDispatcher {
public:
    static constexpr const char* COMPLETE = "shareComplete";
    static constexpr const char* CANCEL = "shareCancel";
    static constexpr const char* FAILED = "shareFailed"; // event.text holds the reason
    static constexpr const char* CLOSED = "shareClosed";

    enum class Outcome { Completed, Cancelled, Failed };
    enum class PictureFormat { Png, Jpeg };

    struct FakeBehaviour {
        bool supported = true;
        Outcome outcome = Outcome::Completed;
        PictureFormat pictureFormat = PictureFormat::Png;
        int jpegQuality = 90;
        // Apps the installed-app test finds, by package name or URL scheme.
        std::vector<std::string> installedApps;
    };

    // The file-share options naming the receiving app.
    struct Options {
        std::string packageName;
        std::string documentType;
    };

    struct Record {
        std::string text;
        std::string url;
        bool hadPicture = false;
        std::string textFile;    // where the text and link were kept
        std::string pictureFile; // where the picture was kept, "" without one
        std::string sharedFile;  // file shares: the copy of the file handed over
        Options options;
        // Set once the files are written: whether they all were, and why not.
        bool finished = false;
        std::string error;
    };

    static ShareService& instance();
    // Starts over with this behaviour: records cleared, notifications on their way dropped.
    void setBehaviour(FakeBehaviour b);

    bool isSupported() const { return behaviour_.supported; }
    // Opens the "sheet"; false (nothing recorded, nothing notified) when sharing is not supported.
    // The picture is copied: the caller may draw into it again at once.
    bool shareStrImage(const std::string& text, const std::shared_ptr<const BitmapData>& picture = nullptr,
                       const std::string& url = {});
    bool isAppInstalled(const std::string& packageName, const std::string& urlScheme) const;
    // Hands a file to the app the options name.
    bool shareFile(const std::string& path, const std::string& title, const std::string& message,
                   const Options& options);
    // Encodes the picture as a JPEG, writes it to `path` (replacing the file) and hands that file
    // to the app the options name, with an empty title and message: the encoding and the writes run
    // on the writer, in the order asked, so two shares in a row leave the second picture at `path`.
    // The picture is copied. False (nothing written, nothing notified) when sharing is not supported.
    bool shareJpegFile(const std::shared_ptr<const BitmapData>& picture, int quality, const std::string& path,
                       const Options& options);

    const std::vector<Record>& records() const { return records_; }
    // <app storage>/shares
    static std::string folder();

private:
    ShareService() = default;
    std::string nextName(const char* extension);
    // Hands the record's work to the writer; on its result, `said` gives the notice's lines.
    void keep(Record r, ShareWriter::Job job, std::function<std::vector<std::string>(const Record&)> said);
    void finish(Outcome outcome, const std::string& reason);

    FakeBehaviour behaviour_;
    std::vector<Record> records_;
    unsigned generation_ = 0;
    unsigned sequence_ = 0;
    ShareWriter writer_;
};

} // namespace rt
