/*
 * Runs the value-entry field on a copy of the text and stores the tidied result only after OK.
 */
#include "gui/TSFEditDialog.h"

#include "gui/ITSFEditorDialogs.h"

#include <algorithm>

namespace Tessera
{

int TSFEditDialog::columnsFor(int minimumCharacters, const std::string& sample)
{
    return std::clamp(std::max(minimumCharacters, int(sample.size())), 3, maxLength);
}

std::string TSFEditDialog::acceptedText(std::string typed)
{
    // Cutting comes before the comma search, so a comma beyond the 63rd character plays no part.
    if (typed.size() > std::size_t(maxLength))
        typed.resize(std::size_t(maxLength));
    if (const std::size_t comma = typed.find(','); comma != std::string::npos)
        typed[comma] = '.';
    return typed;
}

int TSFEditDialog::show(ITSFEditorDialogs& dialogs, int screenX, int screenY, int minimumCharacters,
                        const std::string& sample)
{
    // Editing a copy keeps the stored text intact when the user cancels.
    std::string edited = text.substr(0, std::size_t(maxLength));
    if (!dialogs.enterText(edited, columnsFor(minimumCharacters, sample), screenX, screenY))
        return 0;
    text = acceptedText(edited);
    return 1;
}

} // namespace Tessera
