/** The frame's English texts. */
export const FRAME_TEXT_EN = {
  "shell.loading.opening": "Opening {name}…",
  "shell.chart.viewOnly": "Chart of {name}, shown as it is",
  "shell.tracingPhoto.filter": "Pictures",
} as const;
