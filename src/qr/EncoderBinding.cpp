/*
 * Loads the image module and the QR encoder module from the program folder with dlopen, resolves
 * their entry points, and drives them to turn content bytes into a bitmap. The image module's init
 * and free calls bracket every encoding, the encoder fills the image record, and the image module
 * saves it to a path. encodeToPicture points that path at an in-memory file and decodes the bitmap
 * read back. EncoderModules keeps both modules loaded for as long as it lives, and EncodeQRToFile
 * loads and unloads them around a single code.
 */
#include "qr/EncoderBinding.h"

#include "picture/BitmapCodec.h"
#include "qr/RunTexts.h"

#include "PtModules.h"

#include <QFile>
#include <QFileInfo>
#include <QStringList>
#include <QTemporaryFile>

#include <dlfcn.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdint>
#include <cstring>
#include <utility>

namespace kodrix {
namespace {

const QString kEncoderFile = QStringLiteral("PtQREncode.dll");
const QString kImageFile = QStringLiteral("PtImageRW.dll");

// A module loaded by path, unloaded when the handle goes.
class ModuleHandle {
  public:
    ModuleHandle() = default;
    explicit ModuleHandle(void *handle) : handle_(handle) {}
    // Exchanging the handle for null leaves the moved-from object without one, so each module is
    // closed only once.
    ModuleHandle(ModuleHandle &&other) noexcept : handle_(std::exchange(other.handle_, nullptr)) {}
    ModuleHandle &operator=(ModuleHandle &&other) noexcept {
        // Swapping hands this object's old handle to `other`, which closes it when it is
        // destroyed.
        std::swap(handle_, other.handle_);
        return *this;
    }
    ~ModuleHandle() {
        if (handle_)
            dlclose(handle_);
    }
    void *get() const { return handle_; }

  private:
    void *handle_ = nullptr;
};

Result<ModuleHandle> openModule(const ProgramFolder &folder, const QString &fileName) {
    const QString path = folder.file(fileName);
    if (!QFileInfo(path).isFile())
        return Result<ModuleHandle>::failure(run_text::kModuleMissing.arg(fileName, path));
    // Clearing any earlier error makes the dlerror call below report this dlopen's failure alone.
    dlerror();
    // RTLD_NOW resolves all of the module's symbols at load, so an unresolved one fails here
    // rather than at its first call; RTLD_LOCAL keeps its symbols out of later lookups by other
    // modules.
    void *handle = dlopen(QFile::encodeName(path).constData(), RTLD_NOW | RTLD_LOCAL);
    if (!handle) {
        const char *reason = dlerror();
        return Result<ModuleHandle>::failure(
            run_text::kModuleNotLoaded.arg(fileName, QString::fromLocal8Bit(reason ? reason : "")));
    }
    return ModuleHandle(handle);
}

// Looks up one entry point; `missing` collects the names of those not found.
template <typename Fn> Fn entryPoint(const ModuleHandle &module, const char *name, QStringList &missing) {
    void *address = dlsym(module.get(), name);
    if (!address)
        missing << QString::fromLatin1(name);
    return reinterpret_cast<Fn>(address);
}

QString encoderFailure(int code) {
    // Known encoder codes map to their own messages; any other code is reported with its number.
    switch (code) {
    case PT_QR_TOO_LONG:
        return run_text::kContentTooLong;
    case PT_QR_BAD_OPTION:
        return run_text::kEncoderOptionInvalid;
    case PT_QR_NO_MEMORY:
        return run_text::kEncoderNoMemory;
    default:
        return run_text::kEncoderFailed.arg(code);
    }
}

// Frees the image record whatever way the encoding ends.
class ImageGuard {
  public:
    ImageGuard(PtFreeImageFn release, PtImageRecord *image) : release_(release), image_(image) {}
    ImageGuard(const ImageGuard &) = delete;
    ImageGuard &operator=(const ImageGuard &) = delete;
    ~ImageGuard() { release_(image_); }

  private:
    PtFreeImageFn release_;
    PtImageRecord *image_;
};

// A file that lives in memory (memfd), reached by the modules through its /proc path;
// where that is not available, a temporary file of the system's temp folder.
class ScratchFile {
  public:
    // memfd_create gives a file with no name on disk; the modules can reach it only through
    // /proc/self/fd, so that path must exist before the memory file is used.
    ScratchFile() : fd_(memfd_create("kodrix-qrcode", MFD_CLOEXEC)) {
        if (fd_ >= 0 && QFileInfo::exists(QStringLiteral("/proc/self/fd/%1").arg(fd_)))
            return;
        // When the memory file or its /proc path is unavailable, an open temporary file is used
        // instead, and if that fails too, usable() reports false.
        closeMemory();
        fallback_ = std::make_unique<QTemporaryFile>();
        if (!fallback_->open())
            fallback_.reset();
    }
    ~ScratchFile() { closeMemory(); }
    ScratchFile(const ScratchFile &) = delete;
    ScratchFile &operator=(const ScratchFile &) = delete;

    bool usable() const { return fd_ >= 0 || fallback_; }
    QString path() const {
        return fd_ >= 0 ? QStringLiteral("/proc/self/fd/%1").arg(fd_) : fallback_->fileName();
    }
    QByteArray readAll() const {
        if (fd_ < 0) {
            QFile file(fallback_->fileName());
            return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
        }
        // pread reads at explicit offsets, so the file position the module's writes left behind
        // does not matter.
        struct stat info {};
        if (fstat(fd_, &info) != 0 || info.st_size <= 0)
            return {};
        QByteArray bytes(static_cast<qsizetype>(info.st_size), Qt::Uninitialized);
        qsizetype done = 0;
        // pread may return fewer bytes than asked, so it loops; a zero or failing read gives an
        // empty result instead of a partial bitmap.
        while (done < bytes.size()) {
            const ssize_t got =
                pread(fd_, bytes.data() + done, static_cast<size_t>(bytes.size() - done), done);
            if (got <= 0)
                return {};
            done += got;
        }
        return bytes;
    }

  private:
    void closeMemory() {
        if (fd_ >= 0)
            close(fd_);
        fd_ = -1;
    }
    int fd_;
    std::unique_ptr<QTemporaryFile> fallback_;
};

} // namespace

// Holds both modules and their resolved entry points; each pointer is valid only while the handle
// it came from stays loaded.
struct EncoderModules::Handles {
    // Declared in unloading order: the image module goes first, then the encoder.
    ModuleHandle encoder;
    ModuleHandle image;

    PtInitImageFn initImage = nullptr;
    PtShowImageFn showImage = nullptr;
    PtLoadImageFn loadImage = nullptr;
    PtSaveImageFn saveImage = nullptr;
    PtCreateImageFn createImage = nullptr;
    PtFreeImageFn freeImage = nullptr;
    PtQREncodeInitFn encodeInit = nullptr;
    PtQREncodeFn encode = nullptr;
    PtQREncodeToImageFn encodeToImage = nullptr;
};

EncoderModules::EncoderModules(std::unique_ptr<Handles> handles) : handles_(std::move(handles)) {}
EncoderModules::~EncoderModules() = default;
EncoderModules::EncoderModules(EncoderModules &&) noexcept = default;
EncoderModules &EncoderModules::operator=(EncoderModules &&) noexcept = default;

Result<EncoderModules> EncoderModules::load(const ProgramFolder &folder) {
    auto handles = std::make_unique<Handles>();

    // The image module is loaded and checked before the encoder; on any failure `handles` is
    // destroyed on return and unloads whatever was already opened.
    Result<ModuleHandle> image = openModule(folder, kImageFile);
    if (!image)
        return Result<EncoderModules>::failure(image.error());
    handles->image = std::move(image).value();
    QStringList missing;
    handles->initImage = entryPoint<PtInitImageFn>(handles->image, "PtInitImage", missing);
    handles->showImage = entryPoint<PtShowImageFn>(handles->image, "PtShowImage", missing);
    handles->loadImage = entryPoint<PtLoadImageFn>(handles->image, "PtLoadImage", missing);
    handles->saveImage = entryPoint<PtSaveImageFn>(handles->image, "PtSaveImage", missing);
    handles->createImage = entryPoint<PtCreateImageFn>(handles->image, "PtCreateImage", missing);
    handles->freeImage = entryPoint<PtFreeImageFn>(handles->image, "PtFreeImage", missing);
    if (!missing.isEmpty())
        return Result<EncoderModules>::failure(
            run_text::kModuleEntriesMissing.arg(kImageFile, missing.join(run_text::kNameSeparator)));

    Result<ModuleHandle> encoder = openModule(folder, kEncoderFile);
    if (!encoder)
        return Result<EncoderModules>::failure(encoder.error());
    handles->encoder = std::move(encoder).value();
    // `missing` is empty again at this point, since any image-module name in it has already
    // returned a failure, so a failure here lists only encoder names.
    handles->encodeInit = entryPoint<PtQREncodeInitFn>(handles->encoder, "PtQREncodeInit", missing);
    handles->encode = entryPoint<PtQREncodeFn>(handles->encoder, "PtQREncode", missing);
    handles->encodeToImage = entryPoint<PtQREncodeToImageFn>(handles->encoder, "PtQREncodeToImage", missing);
    if (!missing.isEmpty())
        return Result<EncoderModules>::failure(
            run_text::kModuleEntriesMissing.arg(kEncoderFile, missing.join(run_text::kNameSeparator)));

    return EncoderModules(std::move(handles));
}

Status EncoderModules::encodeToFile(const QByteArray &bytes, std::uint16_t option1, std::uint16_t option2,
                                    std::uint16_t option3, const QString &path) const {
    // The modules take zero-terminated texts: a zero byte would silently cut the content.
    const auto length = static_cast<qsizetype>(qstrnlen(bytes.constData(), bytes.size()));
    if (length != bytes.size())
        return Status::failure(run_text::kContentHasZeroByte);
    // Refused before encoding: the encoder's work grows much faster than the content, so a
    // long text would take minutes and gigabytes before it is found too long.
    if (length > kMaxQrPayloadBytes)
        return Status::failure(encoderFailure(PT_QR_TOO_LONG));

    PtImageRecord image;
    // The record is initialised before the guard exists, so the guard frees it on every return
    // below, including an encoding failure.
    handles_->initImage(&image);
    const ImageGuard guard(handles_->freeImage, &image);

    PtQREncodeParams block;
    // The init call fills the parameter block first, and the fields set afterwards override those
    // values.
    handles_->encodeInit(&block);
    block.text = reinterpret_cast<const unsigned char *>(bytes.constData());
    block.length = static_cast<std::int32_t>(length);
    block.option1 = option1;
    block.option2 = option2;
    block.option3 = option3;
    std::memset(block.zero, 0, sizeof block.zero);

    const int encoded = handles_->encode(&block, &image);
    if (encoded != PT_QR_OK)
        return Status::failure(length == 0 ? run_text::kContentEmpty : encoderFailure(encoded));
    // The save call signals success with 1; any other value counts as a write failure.
    if (handles_->saveImage(QFile::encodeName(path).constData(), &image) != 1)
        return Status::failure(run_text::kEncodedNotWritten.arg(path));
    return {};
}

Result<QImage> EncoderModules::encodeToPicture(const QByteArray &bytes, std::uint16_t option1,
                                               std::uint16_t option2, std::uint16_t option3) const {
    const ScratchFile scratch;
    if (!scratch.usable())
        return Result<QImage>::failure(run_text::kNoScratchFile);
    // The scratch file stays open across the encoding and readAll, because closing a memory file
    // discards its contents.
    const Status encoded = encodeToFile(bytes, option1, option2, option3, scratch.path());
    if (!encoded)
        return Result<QImage>::failure(encoded.error());
    bitmap::Decoded decoded = bitmap::decode(scratch.readAll());
    if (decoded.error != bitmap::DecodeError::None)
        return Result<QImage>::failure(run_text::kEncodedUnreadable);
    return std::move(decoded.picture);
}

Status EncodeQRToFile(const QByteArray &bytes, std::uint16_t option1, std::uint16_t option2,
                      std::uint16_t option3, const QString &path, const ProgramFolder &folder) {
    // The modules are loaded for this one call and unloaded when `modules` goes out of scope on
    // return.
    const Result<EncoderModules> modules = EncoderModules::load(folder);
    if (!modules)
        return Status::failure(modules.error());
    return modules->encodeToFile(bytes, option1, option2, option3, path);
}

} // namespace kodrix
