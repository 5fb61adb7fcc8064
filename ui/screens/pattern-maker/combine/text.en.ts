/** The English texts of the combine dialog and the banner over a separate piece. */
export const COMBINE_TEXT_EN = {
  "pm.combine.title": "Combine garment pieces",
  "pm.combine.intro":
    "Garments saved as one file per piece, newest first. Combining makes one new file; your separate files are never changed or removed.",
  "pm.combine.searching": "Looking for garment pieces…",
  "pm.combine.none":
    "No garments saved as separate piece files were found in your {appName} folder, your recent charts or your open tabs.",
  "pm.combine.count": "{count, plural, one {# piece} other {# pieces}} · {date}",
  "pm.combine.older": "{count, plural, one {# older copy left out} other {# older copies left out}}",
  "pm.combine.missing": "{count, plural, one {# piece not found} other {# pieces not found}}",
  "pm.combine.action": "Combine",
  "pm.combine.banner.title": "This is one piece of a garment saved as separate files.",
  "pm.combine.banner.body": "Combine them into one file? Your separate files stay exactly as they are.",
  "pm.combine.banner.notNow": "Not now",
  "pm.combine.banner.noneFound": "No other pieces of this garment were found to combine.",
  "pm.combine.banner.failed": "The pieces couldn't be combined just now. Your files are unchanged.",
} as const;
