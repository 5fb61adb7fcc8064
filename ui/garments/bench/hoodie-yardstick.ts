// The zip hoodie's yardstick: its block, its back, front and sleeve rows and
// the layout of its letter patches in C++ (bench/garments/hoodie-yardstick.cpp),
// given the lettering areas the draft works out. `check` compares the half
// bicep, every row interval and every letter cell with ours for every size
// at three gauges, with and without letters, before anything is timed.
import {
  HOODIE_TABLE,
  hoodieGeometry,
  hoodieInputs,
  hoodiePieces,
  hoodieLetterAreas,
  hoodOf,
  isHoodFailure,
  LETTER_AREAS,
} from "../engines";
import { largestLetters } from "../engines/zip-hood-hoodie/testing/largest";
import type { DraftPiece, GarmentInput } from "../framework";
import { englishGarmentWording } from "../wording";
import {
  caseText,
  checkSameProfiles,
  COMPARED_GAUGES,
  rowsText,
  startYardstickProcess,
  type DraftingYardstick,
} from "./yardstick-process";

const CELL: Readonly<Record<string, string>> = { letteringFill: "F", letteringOutline: "O", "": "." };

/** The numbers and texts the yardstick drafts a case from. */
function caseLine(input: GarmentInput): string {
  const inputs = hoodieInputs(input)!;
  const g = hoodieGeometry(inputs);
  const hood = hoodOf(inputs, g);
  if (isHoodFailure(hood)) throw new Error(`${JSON.stringify(input)}: ${hood}`);
  const areas = hoodieLetterAreas(inputs, g, hood);
  const m = inputs.measurements;
  const { grade } = HOODIE_TABLE;
  const figures = caseText([
    inputs.spi,
    inputs.rpi,
    m.chest,
    m.hips,
    m.armholeDepth,
    m.upperArm,
    m.neckToWrist,
    m.backWaistLength,
    grade.neckWidth[inputs.sizeIndex],
    grade.cuffCircumference[inputs.sizeIndex],
    inputs.lengthAdjust,
    inputs.sleeveAdjust,
  ]);
  const texts = LETTER_AREAS.map((area) => {
    const text = inputs.letters[area].trim().toUpperCase().replaceAll(" ", "_");
    return `${caseText([areas[area].width, areas[area].height])} ${text === "" ? "-" : text}`;
  });
  return `${figures} ${texts.join(" ")}`;
}

const letterText = (piece: DraftPiece) =>
  piece.sectionByCell!.map((row) => row.map((cell) => CELL[cell]).join("")).join(";");

const COMPARED: readonly GarmentInput[] = HOODIE_TABLE.sizes.flatMap((size) =>
  COMPARED_GAUGES.filter((gauge) => gauge.stitchesPer4in <= 24).flatMap((gauge) => [
    { size, gauge },
    largestLetters(size, gauge),
  ]),
);

/** Builds the yardstick and starts it. */
export function startHoodieYardstick(): DraftingYardstick {
  const yardstick = startYardstickProcess("hoodie-yardstick.cpp");
  return {
    async check() {
      for (const input of COMPARED) {
        const inputs = hoodieInputs(input)!;
        const g = hoodieGeometry(inputs);
        const pieces = hoodiePieces(inputs, g, false, englishGarmentWording);
        const [bicep, ...theirs] = (await yardstick.ask(`profile ${caseLine(input)}`)).split(" ");
        const name = JSON.stringify(input);
        if (Number(bicep) !== g.bicep / 2) throw new Error(`${name}: half bicep ${g.bicep / 2} against ${bicep}`);
        const byId = (id: string) => pieces.find((piece) => piece.id === id)!;
        const ours = [
          ...["back", "front_left", "sleeve"].map((id) => rowsText(byId(id).profile)),
          ...pieces.filter((piece) => piece.id.startsWith("hoodie_letter_")).map(letterText),
        ];
        checkSameProfiles(name, ours, theirs);
      }
    },
    time: async (input) => Number(await yardstick.ask(`time ${caseLine(input)}`)) / 1e6,
    close: yardstick.close,
  };
}
