/** The English texts of the finished garment: the dock, its toggle in the piece bar and the larger dialog. */
export const FINISHED_TEXT_EN = {
  "pm.finished.title": "Finished garment",
  "pm.finished.toggle": "See finished garment",
  "pm.finished.close": "Close the finished garment",
  "pm.finished.enlarge": "Enlarge",
  "pm.finished.watch": "Watch it come together",
  "pm.finished.loading": "Putting your pieces together",
  "pm.finished.outOfRange": "This garment's saved settings are out of range. You can still view and print its charts.",
  "pm.finished.unavailable": "This garment can't be shown finished yet.",
  "pm.finished.view": "View",
  "pm.finished.view.both": "Both",
  "pm.finished.view.front": "Front",
  "pm.finished.view.back": "Back",
  "pm.finished.picture": "Your pieces put together as the finished garment, flat",
  "pm.finished.open": "{name} is open.",
  "pm.finished.allIn":
    "All {pieces, plural, one {# piece is} other {# pieces are}} in, as they are now ({charts, plural, one {# chart} other {# charts}}).",
  "pm.finished.changeHere": "Change a stitch in a piece and it changes here.",
  "pm.finished.clickPiece": "Click a piece to open it.",
  "pm.finished.missing":
    "{count, plural, one {# piece isn't open and its saved file wasn't found: {names}. It shows as an outline.} other {# pieces aren't open and their saved files weren't found: {names}. They show as outlines.}}",
  "pm.finished.missingHint": "Open or save the piece to see it here.",
  "pm.finished.approximate":
    "Saved stitch counts and gauge set the size; shape details are estimated. Check the pieces before making.",
  "pm.finished.hood": "Hood and mask preview",
  "pm.finished.hoodDown": "Hood down",
  "pm.finished.hoodUp": "Hood up",
} as const;
