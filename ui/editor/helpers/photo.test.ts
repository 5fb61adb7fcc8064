import { describe, expect, it } from "vitest";
import { NoDrawingContextError } from "./errors";
import { downscalePhoto, downscaleSize, type PictureContext, type PictureKit } from "./photo";

/** A kit that records what the scaler asks of the platform. */
function recordingKit(picture: { width: number; height: number }, options: { context?: boolean } = {}) {
  const log = { decodedType: "", canvas: [0, 0], drawn: [] as number[], smoothing: "", quality: 0, closed: 0 };
  const context: PictureContext = {
    imageSmoothingEnabled: false,
    imageSmoothingQuality: "low",
    drawImage(_image, x, y, width, height) {
      log.drawn = [x, y, width, height];
      log.smoothing = `${context.imageSmoothingEnabled} ${context.imageSmoothingQuality}`;
    },
  };
  const kit: PictureKit = {
    async decode(blob) {
      log.decodedType = blob.type;
      return { ...picture, image: {} as CanvasImageSource, close: () => void log.closed++ };
    },
    canvas(width, height) {
      log.canvas = [width, height];
      return {
        getContext: () => (options.context === false ? null : context),
        toJpegDataUrl: async (quality) => {
          log.quality = quality;
          return "data:image/jpeg;base64,AA==";
        },
      };
    },
  };
  return { kit, log };
}

describe("downscaleSize", () => {
  it.each([
    [4000, 3000, 2_000_000, 1633, 1225],
    [1000, 1000, 2_000_000, 1000, 1000],
    [100_000, 1, 10_000, 31_623, 1],
    [0, 0, 10_000, 1, 1],
  ])("%i × %i at %i pixels is %i × %i", (width, height, max, w, h) => {
    expect(downscaleSize(width, height, max)).toEqual({ width: w, height: h });
  });
});

describe("downscalePhoto", () => {
  it("decodes as PNG by default, draws smoothly at the scaled size, encodes JPEG 0.85 and frees the picture", async () => {
    const { kit, log } = recordingKit({ width: 4000, height: 3000 });
    const photo = await downscalePhoto(new Uint8Array([1, 2, 3]), undefined, 2_000_000, kit);
    expect(photo).toEqual({ dataUrl: "data:image/jpeg;base64,AA==", width: 1633, height: 1225 });
    expect(log).toMatchObject({
      decodedType: "image/png",
      canvas: [1633, 1225],
      drawn: [0, 0, 1633, 1225],
      smoothing: "true high",
      quality: 0.85,
      closed: 1,
    });
  });

  it("decodes with the given type", async () => {
    const { kit, log } = recordingKit({ width: 10, height: 10 });
    await downscalePhoto(new Uint8Array(1), "image/webp", 2_000_000, kit);
    expect(log.decodedType).toBe("image/webp");
  });

  it("fails with 'no 2d context' without a drawing context, and still frees the picture", async () => {
    const { kit, log } = recordingKit({ width: 10, height: 10 }, { context: false });
    const scaled = downscalePhoto(new Uint8Array(1), "image/jpeg", 100, kit);
    await expect(scaled).rejects.toThrow(NoDrawingContextError);
    await expect(scaled).rejects.toThrow("no 2d context");
    expect(log.closed).toBe(1);
  });
});
