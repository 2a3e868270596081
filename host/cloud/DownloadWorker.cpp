/*
 * Asks the service for an item's information and content and unpacks the returned archive under
 * the program folder. download picks the sound or the effect path; each stops at the first step
 * that fails, and each ends in unpackInto. The effect path also brings in its plug-ins through
 * fetchPlugin before its own archive is written. The methods change no member, so what one
 * download leaves for the next is what lies on the disk.
 */
#include "cloud/DownloadWorker.h"

#include "cloud/ServiceRequest.h"

namespace
{
ServiceResponse call(const juce::String& path, const juce::String& name,
                     const juce::String& prefix = {})
{
    ServiceRequest request;
    request.path = path;
    // The byte count leaves out the terminating zero, so "ab" is sent as "YWI=".
    request.parameters = {{"soundName", juce::Base64::toBase64(name.toRawUTF8(),
                                                               name.getNumBytesAsUTF8())}};
    request.sendCookie = true;
    request.addressPrefix = prefix;
    return sendServiceRequest(request);
}
} // namespace

DownloadWorker::DownloadWorker(juce::File programFolder, juce::int64 limit)
    : program(std::move(programFolder)), unpackLimit(limit)
{
}

int DownloadWorker::download(const DownloadItem& item) const
{
    // A kind other than sound takes the effect path.
    return item.kind == DownloadItem::sound ? downloadSound(item) : downloadEffect(item);
}

juce::File DownloadWorker::freeArchiveFile(const juce::File& folder, const juce::String& base)
{
    auto file = folder.getChildFile(base + ".zip");
    // The name is picked, not reserved: with "a.zip" and "a2.zip" present the result is "a3.zip",
    // and nothing is created here.
    for (int n = 2; file.exists(); ++n)
        file = folder.getChildFile(base + juce::String(n) + ".zip");
    return file;
}

bool DownloadWorker::isSingleName(const juce::String& name)
{
    // An empty name would make getChildFile return the parent folder itself. Two dots are refused
    // anywhere, so "a..b" fails while "v1.2" passes.
    return name.isNotEmpty() && !name.containsAnyOf("/\\") && !name.contains("..") &&
           !name.containsChar(0);
}

bool DownloadWorker::unpackInto(const juce::File& zip, const juce::MemoryBlock& bytes) const
{
    const auto folder = zip.getParentDirectory();
    if (!folder.createDirectory() ||
        !zip.replaceWithData(bytes.getData(), bytes.getSize()))
    {
        zip.deleteFile();
        return false;
    }
    const auto outcome = ArchiveUnpacker::unpack(zip, folder, unpackLimit);
    // Deleted whatever the outcome, so a refused archive does not keep its name taken for the next
    // download.
    zip.deleteFile();
    return outcome == ArchiveUnpacker::Outcome::unpacked;
}

int DownloadWorker::downloadSound(const DownloadItem& item) const
{
    // Only the success of this request counts for a sound; its answer is not read.
    if (!call("/get-sound-extra-info", item.name).succeeded())
        return DownloadItem::failed;
    const auto content = call("/get-sound-content", item.name, item.contentPrefix);
    if (!content.succeeded())
        return DownloadItem::failed;
    const auto folder = program.getChildFile("sound").getChildFile(item.category);
    const auto zip = freeArchiveFile(folder, item.displayName());
    // Category and name must keep the archive inside the category folder.
    if (!isSingleName(item.category) || !zip.isAChildOf(folder))
        return DownloadItem::failed;
    return unpackInto(zip, content.body)
               ? DownloadItem::complete
               : DownloadItem::failed;
}

int DownloadWorker::downloadEffect(const DownloadItem& item) const
{
    const auto information = call("/get-effect-extra-info", item.name);
    if (!information.succeeded())
        return DownloadItem::failed;
    const auto content = call("/get-effect-content", item.name, item.contentPrefix);
    if (!content.succeeded())
        return DownloadItem::failed;
    const auto folder = program.getChildFile("effect").getChildFile(item.category);
    const auto zip = freeArchiveFile(folder, item.displayName());
    // Category and name must keep the archive inside the category folder.
    if (!isSingleName(item.category) || !zip.isAChildOf(folder))
        return DownloadItem::failed;

    juce::var plugins;
    // The answer must be a JSON array of plug-in names, such as ["A", "B"]; an empty array is
    // valid and fetches nothing.
    if (juce::JSON::parse(information.bodyText(), plugins).failed() || !plugins.isArray())
        return DownloadItem::failed;
    // Plug-ins come before the effect's archive, so an effect is not unpacked while one of them is
    // lacking. Those fetched before a failure stay in "vst", and a retry skips each one whose
    // library is there.
    for (const auto& plugin : *plugins.getArray())
    {
        if (!plugin.isString() || !fetchPlugin(plugin.toString(), item.contentPrefix))
            return DownloadItem::failed;
    }
    return unpackInto(zip, content.body)
               ? DownloadItem::complete
               : DownloadItem::failed;
}

bool DownloadWorker::fetchPlugin(const juce::String& name, const juce::String& prefix) const
{
    if (!isSingleName(name))
        return false;
    const auto vst = program.getChildFile("vst");
    // Either library file spares the request, so effects that share a plug-in fetch it once.
    if (vst.getChildFile(name + ".so").existsAsFile() ||
        vst.getChildFile(name + ".dll").existsAsFile())
        return true;
    const auto content = call("/get-dll-content", name, prefix);
    if (!content.succeeded())
        return false;
    const auto zip = vst.getChildFile(name + ".zip");
    // Plug-in archives have a fixed name, so a leftover one is removed instead of numbering past
    // it.
    zip.deleteFile();
    return unpackInto(zip, content.body);
}
