/** English texts of the paint tools. */
export const PAINT_STRINGS_EN: Readonly<Record<string, string>> = Object.freeze({
  "history.draw": "Drew {cells} in {color}",
  "history.erase": "Erased {cells}",
  "history.fill": "Filled {cells} with {color}",
  "history.shape": "Drew a {shape} in {color}",
  "history.layers.added": "Added layer",
  "toast.noStitchPick": "That square has no stitch.",
  "layers.hint.onText": "This is text. Edit it in the Text panel, or turn it into stitches to paint on it.",
});
