// PDF documents: opening with limits, page sizes and drawing, and what
// chart reading takes of a page. Used by the PDF tab and chart reading.
export * from "./document";
export * from "./reading";
export * from "./active-content";
