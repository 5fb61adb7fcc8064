// The garment archive: all pieces of a garment in one chart file, its
// in-memory form and the save request built from a tab.
export * from "./manifest";
export * from "./raw-entries";
export * from "./types";
export { readArchiveFiles, readChartFromFiles, type ArchiveFiles } from "./read-files";
export * from "./read";
export * from "./write";
export * from "./document";
export * from "./serializer";
export * from "./lazy-serializer";
