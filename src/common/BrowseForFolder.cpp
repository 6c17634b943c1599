/*
 * Hands the folder request to the shared prompt layer, with no starting folder.
 */
#include "common/BrowseForFolder.h"

#include "platform/ui/Prompts.h"

QString BrowseForFolder(QWidget* owner, const QString& prompt) {
    return ui::prompter().browseFolder(prompt, QString(), owner);
}
