// Picture intake shared by the file dialogs, drops and pastes: which files
// are pictures, their sizes from their headers, the limits checked before
// any decoding, and the texts of a refusal. No DOM: decoding is the
// interface's (ui/shell/intake).
export * from "./sniff";
export * from "./limits";
export * from "./files";
export * from "./messages";
