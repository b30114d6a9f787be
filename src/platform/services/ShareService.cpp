/*
 * Simulates a share sheet: a share call fills in a record, shows a notice and gives the slow file
 * work to the writer as a job. Through keep() the job's error text comes back, completes the
 * record, updates the notice and leads to the outcome event followed by "closed". Jobs carry their
 * own copies of what they need and touch no member. The generation number ties each result to the
 * records it was started with, so results from before setBehaviour() are dropped.
 */
#include "platform/services/ShareService.h"
#include "platform/Clipboard.h"
#include "platform/Clock.h"
#include "platform/Files.h"
#include "platform/MainThreadQueue.h"
#include "platform/services/StandInNotice.h"

#include <algorithm>
#include <cstdio>
#include <filesystem>

namespace rt {

namespace {
const char* const NOTICE_TITLE = "Shared (desktop stand-in)";
const char* const CLIPBOARD_LINE = "The text is on the clipboard.";
} // namespace

ShareService& ShareService::instance()
{
    static ShareService s;
    return s;
}

void ShareService::setBehaviour(FakeBehaviour b)
{
    behaviour_ = std::move(b);
    records_.clear();
    // Jobs already handed over may still write their files; the new number only makes their
    // results be ignored. The file sequence is not reset, so names do not start over.
    ++generation_;
    StandInNotice::dismiss();
}

std::string ShareService::folder() { return Files::appStorage("shares"); }

std::string ShareService::nextName(const char* extension)
{
    char stamp[32];
    // Prints whole milliseconds with no decimals. The sequence keeps names apart within one
    // millisecond: at 5000 ms the seventh name is "share-5000-7.txt", and a file share ends it
    // with "-photo.jpg" to keep the original name readable.
    std::snprintf(stamp, sizeof stamp, "%.0f", clock().epochMs());
    return folder() + "/share-" + stamp + "-" + std::to_string(++sequence_) + extension;
}

bool ShareService::shareStrImage(const std::string& text, const std::shared_ptr<const BitmapData>& picture,
                                 const std::string& url)
{
    if (!behaviour_.supported)
        return false;
    Record r;
    r.text = text;
    r.url = url;
    r.hadPicture = picture != nullptr;
    r.textFile = nextName(".txt");
    // The link goes on its own line. The clipboard and the text file get this joined text, while
    // the record keeps the two parts separate.
    std::string shared = url.empty() ? text : text + "\n" + url;
    // What a sheet would hand the receiving app can be pasted anywhere.
    Clipboard::setText(shared);
    bool jpeg = behaviour_.pictureFormat == PictureFormat::Jpeg;
    if (picture)
        r.pictureFile = nextName(jpeg ? ".jpg" : ".png");
    // Cloned before returning, because the worker encodes it later, when the caller may have
    // changed the original.
    std::shared_ptr<const BitmapData> copy = picture ? picture->clone() : nullptr;
    StandInNotice::show(NOTICE_TITLE, {CLIPBOARD_LINE, std::string("Saving the text") + (picture ? " and the picture" : "") +
                                                           " in " + folder() + " …"});
    int quality = behaviour_.jpegQuality;
    // The file names are copied into the job because the record itself is moved into keep() below.
    // The job returns an empty string for success, otherwise the reason.
    auto job = [textFile = r.textFile, pictureFile = r.pictureFile, shared, copy, jpeg, quality]() -> std::string {
        std::string error;
        // The text is written first, and if that fails the picture is not attempted.
        if (!Files::writeText(textFile, shared + "\n", &error))
            return error;
        if (!copy)
            return "";
        if (!jpeg)
            return copy->savePNG(pictureFile, &error) ? "" : error;
        // The encoder signals failure by giving no bytes and has no reason to pass on, hence the
        // fixed message.
        auto bytes = copy->encodeJPEG(quality);
        if (bytes.empty())
            return "the picture could not be encoded";
        return Files::writeFile(pictureFile, bytes, &error) ? "" : error;
    };
    // Runs after the record has its result, so the lines can depend on its error and final file
    // names.
    keep(std::move(r), std::move(job), [](const Record& done) {
        std::vector<std::string> lines{CLIPBOARD_LINE};
        if (!done.error.empty()) {
            lines.push_back("Not saved: " + done.error);
        } else {
            lines.push_back("Text saved: " + done.textFile);
            if (!done.pictureFile.empty())
                lines.push_back("Picture saved: " + done.pictureFile);
        }
        return lines;
    });
    return true;
}

bool ShareService::isAppInstalled(const std::string& packageName, const std::string& urlScheme) const
{
    const auto& apps = behaviour_.installedApps;
    // One list holds package names and schemes alike. An empty scheme is not looked up, so it
    // cannot match by accident.
    return std::find(apps.begin(), apps.end(), packageName) != apps.end()
        || (!urlScheme.empty() && std::find(apps.begin(), apps.end(), urlScheme) != apps.end());
}

bool ShareService::shareFile(const std::string& path, const std::string& title, const std::string& message,
                             const Options& options)
{
    if (!behaviour_.supported)
        return false;
    Record r;
    r.text = title.empty() ? message : title + "\n" + message;
    r.options = options;
    // Only the last part of the path goes into the notice and the copy's name; the folders before
    // it would not fit in a file name.
    std::string name = std::filesystem::path(path).filename().string();
    r.sharedFile = nextName(("-" + name).c_str());
    std::string to = options.packageName.empty() ? "the receiving app" : options.packageName;
    StandInNotice::show(NOTICE_TITLE, {"Handing " + name + " to " + to + " …"});
    // The source is read when the worker gets to it, not during this call, so it must stay in
    // place until the share has finished.
    auto job = [path, copy = r.sharedFile]() -> std::string {
        std::string error;
        return Files::copy(path, copy, &error) ? "" : error;
    };
    keep(std::move(r), std::move(job), [to](const Record& done) {
        if (!done.error.empty())
            return std::vector<std::string>{"Not handed to " + to + ": " + done.error};
        return std::vector<std::string>{"Handed to " + to + " as " + done.sharedFile};
    });
    return true;
}

bool ShareService::shareJpegFile(const std::shared_ptr<const BitmapData>& picture, int quality, const std::string& path,
                                 const Options& options)
{
    // A missing picture is refused like an unsupported share: no record, no notice, no event.
    if (!behaviour_.supported || !picture)
        return false;
    Record r;
    r.hadPicture = true;
    r.options = options;
    r.pictureFile = path;
    std::string name = std::filesystem::path(path).filename().string();
    r.sharedFile = nextName(("-" + name).c_str());
    std::string to = options.packageName.empty() ? "the receiving app" : options.packageName;
    StandInNotice::show(NOTICE_TITLE, {"Handing " + name + " to " + to + " …"});
    // Encoding comes before the write, so a picture that cannot be encoded leaves the file at the
    // path untouched. The handed-over copy is made from the written file, so a failure there comes
    // after the path has been replaced.
    auto job = [copy = picture->clone(), quality, path, shared = r.sharedFile]() -> std::string {
        auto bytes = copy->encodeJPEG(quality);
        if (bytes.empty())
            return "the picture could not be encoded";
        std::string error;
        if (!Files::writeFile(path, bytes, &error))
            return error;
        return Files::copy(path, shared, &error) ? "" : error;
    };
    keep(std::move(r), std::move(job), [to](const Record& done) {
        if (!done.error.empty())
            return std::vector<std::string>{"Not handed to " + to + ": " + done.error};
        return std::vector<std::string>{"Picture saved: " + done.pictureFile, "Handed to " + to + " as " + done.sharedFile};
    });
    return true;
}

void ShareService::keep(Record r, ShareWriter::Job job, std::function<std::vector<std::string>(const Record&)> said)
{
    records_.push_back(std::move(r));
    // An index rather than a reference, because further shares may grow the vector and move its
    // records before this result arrives.
    size_t index = records_.size() - 1;
    unsigned generation = generation_;
    writer_.run(
        std::move(job),
        [this, generation, index, said = std::move(said)](const std::string& error) {
            // A start over dropped the record this result is for.
            if (generation != generation_)
                return;
            // The index still fits: records are only appended, and the one place that clears them
            // also changes the generation tested above.
            Record& done = records_[index];
            done.finished = true;
            done.error = error;
            // A file share that failed handed nothing over.
            if (!error.empty())
                done.sharedFile.clear();
            StandInNotice::show(NOTICE_TITLE, said(done));
            // A failed write overrides the configured outcome. The record is not used past this
            // point, since a listener may start another share and move it.
            finish(error.empty() ? behaviour_.outcome : Outcome::Failed, error);
        },
        *this);
}

void ShareService::finish(Outcome outcome, const std::string& reason)
{
    const char* type = outcome == Outcome::Completed ? COMPLETE : outcome == Outcome::Cancelled ? CANCEL : FAILED;
    unsigned generation = generation_;
    Event e(type);
    e.text = reason;
    dispatchEvent(e);
    // A listener of the outcome may start over with setBehaviour(); the "closed" of the old share
    // must then not reach the new run.
    if (generation == generation_)
        dispatchEvent(CLOSED);
}

} // namespace rt
