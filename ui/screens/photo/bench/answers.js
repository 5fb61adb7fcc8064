// What the bench pages share: the AI commands' answer format and a photo
// painted from a colour at each pixel.

/** An answer of the AI commands: "VQI1", width, height, channels and score (little-endian), then the pixels. */
export function aiAnswer(width, height, channels, pixels, score = 0) {
  const answer = new Uint8Array(20 + width * height * channels);
  const view = new DataView(answer.buffer);
  [..."VQI1"].forEach((c, i) => (answer[i] = c.charCodeAt(0)));
  view.setUint32(4, width, true);
  view.setUint32(8, height, true);
  view.setUint32(12, channels, true);
  view.setFloat32(16, score, true);
  answer.set(pixels, 20);
  return answer;
}

/** An RGBA photo whose pixel at (x, y) is `colourAt(x, y)`'s red, green and blue. */
export function paintedPhoto(width, height, colourAt) {
  const data = new Uint8ClampedArray(width * height * 4);
  for (let y = 0; y < height; y++)
    for (let x = 0; x < width; x++) {
      const [r, g, b] = colourAt(x, y);
      const at = (y * width + x) * 4;
      data[at] = r;
      data[at + 1] = g;
      data[at + 2] = b;
      data[at + 3] = 255;
    }
  return { width, height, data };
}
