// Reading pdftoppm's pictures and comparing them with canvas pixels.
import assert from "node:assert/strict";

/** A binary PPM (P6) file as width, height and RGB bytes. */
export function readPpm(bytes) {
  const header = [];
  let at = 0;
  while (header.length < 4) {
    while (/\s/.test(String.fromCharCode(bytes[at]))) at++;
    let word = "";
    while (!/\s/.test(String.fromCharCode(bytes[at]))) word += String.fromCharCode(bytes[at++]);
    header.push(word);
  }
  assert.equal(header[0], "P6");
  return { width: Number(header[1]), height: Number(header[2]), rgb: bytes.subarray(at + 1) };
}

/**
 * How far a canvas (RGBA) and a PDF rendering (RGB) of the same page differ:
 * the inked pixels of the PDF, the pixels more than 96 apart in a channel,
 * and the mean of each pixel's largest channel difference. With `reach` 1 a
 * canvas pixel is compared with the closest of the PDF pixels next to it:
 * edges and hairlines that the two renderers anti-alias half a pixel apart
 * on a dense chart are not differences.
 */
export function comparePictures(rgba, pdf, reach = 0) {
  const { width, height } = pdf;
  const gap = (p, q) => {
    let worst = 0;
    for (let k = 0; k < 3; k++) worst = Math.max(worst, Math.abs(rgba[p * 4 + k] - pdf.rgb[q * 3 + k]));
    return worst;
  };
  let inked = 0;
  let differing = 0;
  let total = 0;
  const pixels = width * height;
  for (let p = 0; p < pixels; p++) {
    if (pdf.rgb[p * 3] < 250 || pdf.rgb[p * 3 + 1] < 250 || pdf.rgb[p * 3 + 2] < 250) inked++;
    let nearest = gap(p, p);
    const x = p % width;
    const y = (p - x) / width;
    for (let dy = -reach; dy <= reach && nearest > 0; dy++) {
      for (let dx = -reach; dx <= reach && nearest > 0; dx++) {
        const nx = x + dx;
        const ny = y + dy;
        if (nx >= 0 && ny >= 0 && nx < width && ny < height) nearest = Math.min(nearest, gap(p, ny * width + nx));
      }
    }
    total += nearest;
    if (nearest > 96) differing++;
  }
  return { pixels, inked, differing, mean: total / pixels };
}
