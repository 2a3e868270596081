#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace Tessera
{

/** A cursor over its own copy of a text: the preference text reader walks
    keywords and quoted texts with it. The position always lies in 0..length. */
class CommonStringParser
{
public:
    CommonStringParser() = default;
    explicit CommonStringParser(std::string_view text);

    void setText(std::string_view text);
    std::int32_t getLength() const { return static_cast<std::int32_t>(text.size()); }
    std::int32_t getPosition() const { return position; }
    /** Clamped to 0..length. */
    void setPosition(std::int32_t position);
    bool atEnd() const { return position >= getLength(); }

    /** Moves past spaces and tabs. */
    void skipBlanks();
    /** Whether the text at the position begins with keyword (case-sensitive). */
    bool startsWith(std::string_view keyword) const;
    /** startsWith, then moves past the keyword. */
    bool skipKeyword(std::string_view keyword);
    /** The text between the first double quote at or after the position and the
        next one, without the quotes; moves past the closing quote. Answers false
        and leaves the position unchanged when there are not two quotes. */
    bool readQuoted(std::string& quoted);
    /** From the position to the end. */
    std::string_view rest() const;

private:
    std::string text;
    std::int32_t position = 0;
};

} // namespace Tessera
