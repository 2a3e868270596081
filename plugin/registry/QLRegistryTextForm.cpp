#include "registry/QLRegistryTextForm.h"

#include "registry/QLRegistry.h"
#include "runtime/CommonStringParser.h"
#include "runtime/CommonStreamWrapper.h"

#include <optional>

namespace Tessera
{

namespace
{
constexpr const char* version = "01.00";

const std::string ruler(80, '/');
constexpr const char* headerLine2 = "//              This is an automatically created preference file.             //";
constexpr const char* headerLine3 = "//                                DO NOT EDIT!                                //";

/** Quoted texts carry no escapes and lines end at CR or LF: a name or value
    holding one of these could not be read back, so it is not written. */
bool writableText(std::string_view s)
{
    return s.find_first_of("\"\r\n") == std::string_view::npos;
}

void addLine(std::string& out, std::string_view line)
{
    if (line.size() > QLRegistryTextForm::maxLineLength)
        throw Result::valueNotStored;
    out.append(line);
    out.append("\r\n");
}

void writeKey(std::string& out, const REGKeyBase& key, int depth)
{
    if (key.isDeleted())
        return;
    const std::string outer(std::size_t(2 * (depth - 1)), ' ');
    const std::string inner(std::size_t(2 * depth), ' ');
    std::string value;
    throwIfFailed(key.toText(value));
    if (!writableText(key.getName()) || !writableText(value))
        throw Result::valueNotStored;

    addLine(out, outer + "TYPE \"" + REGType::toText(key.getTypeInfo()) + "\"");
    addLine(out, outer + "{");
    addLine(out, inner + "NAME \"" + key.getName() + "\"");
    addLine(out, inner + "VALUE \"" + value + "\"");
    for (const auto& child : key.children())
        writeKey(out, *child, depth + 1);
    addLine(out, outer + "}");
}

/** Lines of a stream, read in blocks; a line longer than the limit is a format error. */
class LineReader
{
public:
    explicit LineReader(ICommonStream* s) : stream(s) {}

    /** The next line without its line end; nothing at the end of the data. */
    std::optional<std::string> next()
    {
        std::string line;
        for (;;)
        {
            if (at == filled && !refill())
            {
                if (line.empty())
                    return std::nullopt;
                return line;
            }
            const char c = buffer[at++];
            if (c == '\n')
                break;
            line += c;
            if (line.size() > QLRegistryTextForm::maxLineLength + 1)
                throw Result::registryFormat;
        }
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        if (line.size() > QLRegistryTextForm::maxLineLength)
            throw Result::registryFormat;
        return line;
    }

    /** The next line that is not empty or a "//" comment, leading blanks dropped. */
    std::optional<CommonStringParser> nextMeaningful()
    {
        while (auto line = next())
        {
            CommonStringParser parser(*line);
            parser.skipBlanks();
            if (parser.atEnd() || parser.startsWith("//"))
                continue;
            return parser;
        }
        return std::nullopt;
    }

private:
    bool refill()
    {
        std::int32_t done = 0;
        const auto r = stream->Read(buffer, sizeof buffer, &done);
        if (failed(r) && r != Result::endOfStream)
            throw r;
        at = 0;
        filled = done;
        return done > 0;
    }

    ICommonStream* stream;
    char buffer[4096];
    std::int32_t at = 0, filled = 0;
};

/** `keyword "text"` at the parser's position, or a format error. What is
    read must be writable again: a text holding a carriage return (a line end
    cut in two) is refused, and so is one whose line would grow past the limit
    once indented by `indent` spaces as the writer does. */
std::string keywordQuoted(std::optional<CommonStringParser> line, std::string_view keyword,
                          std::size_t indent = 0)
{
    std::string text;
    if (!line || !line->skipKeyword(keyword) || !line->readQuoted(text) || !writableText(text) ||
        indent + keyword.size() + text.size() + 2 > QLRegistryTextForm::maxLineLength)
        throw Result::registryFormat;
    return text;
}

bool isLine(const CommonStringParser& line, std::string_view text)
{
    auto rest = line.rest();
    while (!rest.empty() && (rest.back() == ' ' || rest.back() == '\t'))
        rest.remove_suffix(1);
    return rest == text;
}

void readTree(QLRegistry& registry, LineReader& lines)
{
    const auto base = keywordQuoted(lines.nextMeaningful(), "QLREGBASE ");
    if (base.size() < 5 || base[0] != '0' || base[1] != '1' || base[3] != '0' || base[4] != '0')
        throw Result::registryFormat;

    REGKeyBase* current = &registry.root();
    int depth = 0;
    for (;;)
    {
        auto line = lines.nextMeaningful();
        if (!line)
        {
            if (depth != 0) // the data ends inside a key
                throw Result::registryFormat;
            return;
        }
        if (isLine(*line, "}"))
        {
            if (depth == 0)
                throw Result::registryFormat;
            current = current->getParent();
            --depth;
            continue;
        }
        const auto type = keywordQuoted(line, "TYPE ");
        if (type.size() != 4)
            throw Result::registryFormat;
        const auto open = lines.nextMeaningful();
        if (!open || !isLine(*open, "{") || depth == QLRegistry::maxDepth)
            throw Result::registryFormat;
        const auto indent = std::size_t(2 * (depth + 1));
        const auto name = keywordQuoted(lines.nextMeaningful(), "NAME ", indent);
        const auto value = keywordQuoted(lines.nextMeaningful(), "VALUE ", indent);
        const auto code = fourCC({type[0], type[1], type[2], type[3], 0});
        auto& key = registry.addLoadedKey(*current, code, name);
        if (failed(key.fromText(value)))
            throw Result::registryFormat;
        current = &key;
        ++depth;
    }
}
} // namespace

CommonResult QLRegistryTextForm::save(QLRegistry& registry, ICommonStream* stream)
{
    if (!stream)
        return Result::missingObject;
    try
    {
        std::string out;
        addLine(out, ruler);
        addLine(out, headerLine2);
        addLine(out, headerLine3);
        addLine(out, ruler);
        addLine(out, std::string("QLREGBASE \"") + version + "\"");
        for (const auto& child : registry.root().children())
            writeKey(out, *child, 1);

        CommonStreamWrapper w(stream);
        w.write(out.data(), std::int32_t(out.size()));
        return stream->SetSize(stream->GetPosition());
    }
    catch (CommonResult r)
    {
        return r;
    }
    catch (const std::bad_alloc&)
    {
        return Result::missingObject;
    }
}

CommonResult QLRegistryTextForm::load(QLRegistry& registry, ICommonStream* stream)
{
    if (!registry.isInitialised())
        return Result::registryNotInitialised;
    registry.reset();
    if (!stream)
        return Result::missingObject;
    try
    {
        LineReader lines(stream);
        readTree(registry, lines);
        return Result::ok;
    }
    catch (CommonResult r)
    {
        return r;
    }
    catch (const std::bad_alloc&)
    {
        return Result::missingObject;
    }
}

} // namespace Tessera
