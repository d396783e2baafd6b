#include "find/Vx5TextFinder.h"

#include "document/Vx5DocumentHooks.h"
#include "find/Vx5FindOptions.h"

void Vx5TextFinder::installDocumentHooks()
{
    // Shift Left and Shift Right are a regular-expression replace all over the selected
    // paragraphs, recorded nowhere and without a sheet.
    Vx5DocumentHooks::shared().replaceAllInSelection =
        [](Vx5Document *document, const QString &pattern, const QString &replacement) {
            sharedInstance()->replaceAll(pattern, replacement, FindOption::RegularExpression, false,
                                         document, false);
        };
}
