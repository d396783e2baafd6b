// A new script. `application` is the editor: application.orderedDocuments[0] is the front
// document; its keys (selectedrange, selectedtext, textStorage, encoding, …) read and set like
// properties, its commands (find, replaceAll, save, …) are methods. `properties` is kept from
// one run to the next.
var document = application.orderedDocuments[0];
if (document)
    document.displayShortMsg({message: "Hello from a new script."});
