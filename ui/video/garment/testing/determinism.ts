// Tests only: the garment test scenes painted the same way wherever they
// run (in Node, on a page and in a module worker), for comparing the bytes.
import { newRgbaImage, type RgbaPicture } from "../../../render";
import { coverPictureSize, drawGarmentScene, drawPlacement, garmentSceneAspect, PRINT_COVER } from "../scene-paint";
import { fitCamera, placementBounds, poseOf } from "../camera";
import { beanieScene, fitAndFlareDressScene, varsityJacketScene, zipHoodieScene } from "./scenes";

const PAPER = { r: 250, g: 248, b: 244 };

export interface NamedPicture {
  readonly name: string;
  readonly picture: RgbaPicture;
}

/** Each test garment in one view, the jacket as the print cover, and a sleeve half worked and darkened. */
export function determinismPictures(): NamedPicture[] {
  const jacket = varsityJacketScene();
  const cover = coverPictureSize(garmentSceneAspect(jacket, "both"));
  const pictures: NamedPicture[] = [];
  const paint = (name: string, width: number, height: number, draw: (picture: RgbaPicture) => void) => {
    const picture = newRgbaImage(width, height, PAPER);
    draw(picture);
    pictures.push({ name, picture });
  };
  paint("jacket both cover", cover.width, cover.height, (p) =>
    drawGarmentScene(p, jacket, "both", { margin: PRINT_COVER.margin }),
  );
  paint("hoodie front", 700, 600, (p) => drawGarmentScene(p, zipHoodieScene(), "front"));
  paint("dress back", 700, 600, (p) => drawGarmentScene(p, fitAndFlareDressScene(), "back"));
  paint("beanie both", 700, 600, (p) => drawGarmentScene(p, beanieScene(), "both"));
  const sleeve = jacket.placements.front.find((p) => p.pieceId === "sleeve")!;
  paint("sleeve half worked", 400, 400, (p) =>
    drawPlacement(p, sleeve, fitCamera(placementBounds([sleeve]), 400, 400), poseOf(sleeve), {
      rows: sleeve.rows / 2 + 0.5,
      shade: 0.8,
      alpha: 0.9,
    }),
  );
  return pictures;
}
