// Fontscout's handlers. The window calls them by name; they reach the application, the
// sample's text storage and text view, the clipboard, the help view and the window as the
// global objects of those names.

function localized(key) {
    return application.localizedStringForKey(key, "Fontscout");
}

function filledIn(format, values) {
    var text = format;
    for (var i = 0; i < values.length; ++i)
        text = text.replace("%@", String(values[i]));
    return text;
}

function launched() {
    window.setFontNames(application.sortedAvailableFonts());
    window.fontName = textStorage.fontName();
}

// The font list, the size field or the colour changed: what the user types next takes them.
function styleChosen() {
    textView.setTypingAttributesByFontName(window.fontName, window.size, window.color);
}

function getStyleFromClipboard() {
    var name = clipboard.fontName();
    var size = clipboard.characterSize();
    var color = clipboard.characterColor();
    if (color === undefined || color === null) {
        window.showReport(localized("The clipboard holds no styled text."));
        return;
    }
    if (name !== "")
        window.fontName = name;
    if (size > 0)
        window.size = size;
    window.color = color;
    styleChosen();
    window.showReport(filledIn(localized("StyleReport"), [
        name === "" ? localized("no font") : name,
        size > 0 ? size : localized("no size"),
        color[0], color[1], color[2]
    ]));
}

function applyFontToAll() {
    textStorage.setFontByName(window.fontName);
}

function showHelp() {
    if (application.setupHelpTo(helpView) === true)
        window.showHelpWindow();
}
