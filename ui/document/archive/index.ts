// The chart archive: the ZIP file that holds a chart's text, thumbnail,
// assets and the entries this version does not know.
export * from "./crc32";
export * from "./names";
export * from "./dos-time";
export * from "./inflate";
export * from "./deflate";
export {
  entryName,
  FLAG_UTF8,
  readZipDirectory,
  SIG_CENTRAL,
  SIG_END,
  SIG_LOCAL,
  u16,
  u32,
  type ZipDirectory,
  type ZipEntry,
} from "./zip-directory";
export * from "./zip-entry";
export * from "./write";
export { layoutZip, type ZipInput } from "./zip-write";
export { ArchiveLimits, openArchive, readArchiveThumbnail } from "./open";
export * from "./read";
