/** The most the service takes of each part of a snapshot. */
export const ShareSnapshotLimits = {
  title: 120,
  designer: 80,
  note: 2000,
  headerLines: 40,
  headerLine: 400,
  rows: 20000,
  rowText: 4000,
  rowNote: 400,
  palette: 1024,
  colorName: 80,
  abbrev: 12,
  gridSide: 2000,
} as const;

// Tab, line feed and carriage return stay: notes and header lines may hold them.
const CONTROL = /[\u0000-\u0008\u000b\u000c\u000e-\u001f\u007f]/g;

/** The text without control characters, trimmed, cut to `max` UTF-16 code units. */
export const cleanShareText = (text: string, max: number): string => text.replace(CONTROL, "").trim().slice(0, max);
