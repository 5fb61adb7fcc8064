// The men's varsity jacket as the garment engine every screen drafts
// through, and the numbers its garment card's schematic draws.
import { draftErrorOf, draftIssue, throwFirstError, type GarmentEngine, type GarmentInput } from "../../framework";
import { englishGarmentWording } from "../../wording";
import { engineTableFields } from "../shared";
import { mensJacketFinished, mensJacketFinishedMeasurements, type MensJacketFinished } from "./finished";
import { mensJacketGeometry, mensJacketGeometryProblems, type MensJacketGeometry } from "./geometry";
import { mensJacketInputs, mensJacketPrefill, type MensJacketMeasurements } from "./inputs";
import { mensJacketDraft } from "./pieces";
import { MENS_JACKET_ID, MENS_JACKET_TABLE } from "./table";
import { validateMensJacket } from "./validate";

export const mensJacketEngine: GarmentEngine = {
  id: MENS_JACKET_ID,
  shape: "mens",
  status: "available",
  ...engineTableFields(MENS_JACKET_TABLE),
  bodyWorksheet: { id: "men", order: 1, widthBodyFields: ["bust", "chest"], widthScale: 0.5, lengthField: "J" },
  prefill: mensJacketPrefill,
  validate: (input, wording = englishGarmentWording) => validateMensJacket(input, wording),
  finishedMeasurements: mensJacketFinishedMeasurements,
  draft(input, wording = englishGarmentWording) {
    const validation = validateMensJacket(input, wording);
    throwFirstError(validation);
    // An input that validates has a size of the table.
    const inputs = mensJacketInputs(input)!;
    const fin = mensJacketFinished(inputs);
    const [problem] = mensJacketGeometryProblems(inputs, fin);
    if (problem) throw draftErrorOf(draftIssue(wording, "error", problem.code, problem.fields));
    return mensJacketDraft(input, inputs, fin, mensJacketGeometry(inputs, fin), validation.warnings, wording);
  },
};

/** What the garment card's schematic of the jacket draws, in inches. */
export interface MensJacketSchematic
  extends Pick<
    MensJacketGeometry,
    | "yHps"
    | "ySp"
    | "yUa"
    | "ahd"
    | "bn"
    | "fn"
    | "D2"
    | "E2"
    | "C2"
    | "A2"
    | "arm"
    | "capH"
    | "Wb2"
    | "SB2"
    | "yTop"
    | "backNeck"
    | "slitBottom"
    | "slitTop"
  > {
  readonly fin: MensJacketFinished;
  /** The snap band's finished width. */
  readonly band: number;
  readonly cfEdge: number;
  readonly waistH: number;
  readonly cuffH: number;
  readonly collarH: number;
  readonly cuffW: number;
  readonly bandW: number;
  readonly measurements: MensJacketMeasurements;
  readonly stripeOrder: readonly string[];
  readonly stripePad: string;
}

/** The schematic of an input, or undefined when it has errors, fails the geometry checks or anything else fails. */
export function mensJacketSchematic(input: GarmentInput): MensJacketSchematic | undefined {
  try {
    if (validateMensJacket(input).errors.length > 0) return undefined;
    const inputs = mensJacketInputs(input);
    if (!inputs) return undefined;
    const fin = mensJacketFinished(inputs);
    if (mensJacketGeometryProblems(inputs, fin).length > 0) return undefined;
    const g = mensJacketGeometry(inputs, fin);
    const { constants, stripeOrder, stripePad } = MENS_JACKET_TABLE;
    return {
      fin,
      yHps: g.yHps,
      ySp: g.ySp,
      yUa: g.yUa,
      ahd: g.ahd,
      bn: g.bn,
      fn: g.fn,
      D2: g.D2,
      E2: g.E2,
      C2: g.C2,
      A2: g.A2,
      arm: g.arm,
      capH: g.capH,
      Wb2: g.Wb2,
      SB2: g.SB2,
      yTop: g.yTop,
      backNeck: g.backNeck,
      slitBottom: g.slitBottom,
      slitTop: g.slitTop,
      band: constants.snapBandWidth,
      cfEdge: g.yHps - g.fn,
      waistH: constants.waistbandHeight,
      cuffH: fin.H,
      collarH: fin.B,
      cuffW: fin.cuffCircumference / 2,
      bandW: fin.F,
      measurements: { ...inputs.measurements },
      stripeOrder,
      stripePad,
    };
  } catch {
    return undefined;
  }
}
