// Text recognition over the real command channel (launch link
// "marrowlace:e2e-ocr"): the web view draws a key label, "Navy blue 12" in
// 24-pixel type, black on white, and `services.ocr` reads it with the
// product's models through `ocr_read_text_crop`; a picture wider than any
// model command takes is refused and answered as nothing; the release
// empties the models.
import { createDesktopServices } from "../../ui/shell/services/desktop/index";
import { createIpcTransport } from "../../ui/shell/services/desktop/ipc-transport";
import { runWhenAsked } from "./support/report";

function label(text: string) {
  const canvas = document.createElement("canvas");
  canvas.width = 200;
  canvas.height = 36;
  const context = canvas.getContext("2d")!;
  context.fillStyle = "#fff";
  context.fillRect(0, 0, canvas.width, canvas.height);
  context.fillStyle = "#000";
  context.font = "24px sans-serif";
  context.textBaseline = "middle";
  context.fillText(text, 8, 18);
  const { width, height, data } = context.getImageData(0, 0, canvas.width, canvas.height);
  return { width, height, data };
}

void runWhenAsked("ocr", async () => {
  const ocr = (await createDesktopServices(createIpcTransport())).ocr!;
  return {
    read: () => ocr.readTextCrop(label("Navy blue 12")),
    again: () => ocr.readTextCrop(label("Color 4")),
    tooWide: () => ocr.readTextCrop({ width: 3001, height: 1, data: new Uint8Array(3001 * 4).fill(255) }),
    release: () => ocr.release(),
  };
});
