#pragma once

#include <string>

namespace Tessera
{

class ITSFEditorDialogs;

/** The small value-entry field: at least as wide as the sample text (3-63 characters),
    at most 63 characters of text; OK replaces the first comma of the text by a point so
    that decimal commas are read. */
class TSFEditDialog
{
public:
    static constexpr int maxLength = 63;

    explicit TSFEditDialog(std::string text) : text(std::move(text)) {}

    /** The field width for a minimum and a sample text. */
    static int columnsFor(int minimumCharacters, const std::string& sample);
    /** The text as OK hands it on: at most 63 characters, first comma made a point. */
    static std::string acceptedText(std::string typed);

    /** Shows the field centred on the screen point; 1 for OK (text() then holds the
        accepted text), 0 otherwise. */
    int show(ITSFEditorDialogs& dialogs, int screenX, int screenY, int minimumCharacters,
             const std::string& sample);
    const std::string& getText() const { return text; }

private:
    std::string text;
};

} // namespace Tessera
