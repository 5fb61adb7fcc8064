// The editor's tools and colours: which tool is current, brush, mirror, the
// current and previous colour, and what erasing and clearing write.
export * from "./colors";
export * from "./commands";
export * from "./options";
export * from "./strings";
export * from "./tools";
