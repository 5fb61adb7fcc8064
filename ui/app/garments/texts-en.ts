/** The English texts of combining a garment's separate piece files. */
export const COMBINE_STRINGS_EN = {
  "pm.combine.newerFormat":
    "A piece uses a newer or unsupported file format. Update {appName} before combining it. Your old files are unchanged.",
  "pm.combine.toast.done":
    "{title} is now one file with {count, plural, one {# piece} other {# pieces}}. Save it when you're ready.",
  "pm.combine.toast.older":
    "{count, plural, one {# older copy of a piece was left out.} other {# older copies of pieces were left out.}}",
  "pm.combine.toast.missing":
    "{count, plural, one {# piece wasn't found: {names}.} other {# pieces weren't found: {names}.}}",
  "pm.combine.toast.files":
    "{count, plural, one {The separate file is still in your folder, unchanged.} other {The # separate files are still in your folder, unchanged.}}",
} as const;
