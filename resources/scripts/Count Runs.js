// Counts its own runs: the count is kept in this script's properties from one run to the next.
properties.runs = (properties.runs || 0) + 1;
var front = application.orderedDocuments[0];
if (front)
    front.displayShortMsg({message: "Runs: " + properties.runs});
