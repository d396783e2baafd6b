// Shows how many words the selection (or, without one, the whole text) holds.
var document = application.orderedDocuments[0];
if (document) {
    var text = document.selectedtext.text;
    if (text.length === 0)
        text = document.textStorage.text;
    var words = text.split(/\s+/).filter(function (word) { return word.length > 0; });
    document.displayShortMsg({message: words.length + " words."});
}
