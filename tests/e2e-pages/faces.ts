// Face detection over the real command channel (launch link
// "marrowlace:e2e-faces"): the photo engine builds the detectors' tensors of
// a picture with one bright square in its worker, and `services.face` runs
// them through `face_run` and decodes the answer. With the stand-ins of
// e2e-models/ the square is one face; the product has no models to load.
import { createPhotoEngine } from "../../ui/photo";
import { createDesktopServices } from "../../ui/shell/services/desktop/index";
import { createIpcTransport } from "../../ui/shell/services/desktop/ipc-transport";
import { runWhenAsked } from "./support/report";

/** The square the page draws: 75 pixels at (150, 100) of a black 300 × 300 picture. */
const SQUARE = { x: 150, y: 100, side: 75 };

function picture() {
  const width = 300;
  const height = 300;
  const data = new Uint8ClampedArray(width * height * 4);
  for (let y = 0; y < height; y++) {
    for (let x = 0; x < width; x++) {
      const inside = x >= SQUARE.x && x < SQUARE.x + SQUARE.side && y >= SQUARE.y && y < SQUARE.y + SQUARE.side;
      data.set(inside ? [255, 255, 255, 255] : [0, 0, 0, 255], (y * width + x) * 4);
    }
  }
  return { width, height, data };
}

void runWhenAsked("faces", async () => {
  const services = await createDesktopServices(createIpcTransport());
  const engine = createPhotoEngine();
  await engine.load(picture());
  return {
    find: async () => {
      const input = await engine.faceInput(0);
      const faces = await services.face!.find(input);
      return { mode: engine.mode, plan: input.runs.map((r) => r.model), faces };
    },
    release: () => services.face!.release(),
  };
});
