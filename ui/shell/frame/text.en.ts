/** The frame's English texts. */
export const FRAME_TEXT_EN = {
  "shell.loading.opening": "Opening {name}…",
  "shell.chart.viewOnly": "Chart of {name}, shown as it is",
  "shell.tracingPhoto.filter": "Pictures",
  "pm.pieceBar": "Pieces of this garment",
  "pm.pieces.label": "Pieces",
  "pm.pieces.changedLabel": "{name}, changed since you last saved",
  "pm.pieces.cantRead": "{name} (can't be read)",
  "pm.pieces.unreadable":
    "{name} couldn't be read from this file. The other pieces are fine, and the file still keeps {name} exactly as it was.",
  "pm.hint.title": "Add text, letters or clip art",
  "pm.hint.body":
    "This piece has places marked for a name or number. Add text and letters, or clip art, to make it yours.",
  "pm.hint.bodyPlain": "Add text and letters, or clip art, to make this piece yours.",
  "pm.hint.text": "Text and letters",
  "pm.hint.clipArt": "Clip art",
  "pm.hint.gotIt": "Got it",
} as const;
