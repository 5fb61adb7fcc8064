// The men's pullover as the garment engine every screen drafts through.
import {
  throwFirstError,
  withUnexportedDirection,
  type DraftIssue,
  type DraftPiece,
  type GarmentDraft,
  type GarmentEngine,
  type GarmentInput,
  type GarmentSection,
  type GarmentShape,
} from "../../framework";
import { measurementFieldsFor, type MeasurementLetter } from "../../sizes";
import { englishGarmentWording, type GarmentWording } from "../../wording";
import { engineTableFields } from "../shared";
import { MENS_PULLOVER_LETTERS, mensPulloverFinished } from "./finished";
import { mensPulloverGeometry } from "./geometry";
import { mensPulloverInputs, mensPulloverPrefill, type MensPulloverInputs } from "./inputs";
import { mensPulloverPieces } from "./pieces";
import { MENS_PULLOVER_ID, MENS_PULLOVER_TABLE } from "./table";
import { validateMensPullover } from "./validate";

/** The drafting inputs of an input that validates, its first error thrown otherwise, and its warnings. */
function validated(input: GarmentInput, wording: GarmentWording) {
  const validation = validateMensPullover(input, wording);
  throwFirstError(validation);
  // An input that validates has a size of the table.
  const inputs = mensPulloverInputs(input) as MensPulloverInputs;
  return { inputs, warnings: validation.warnings };
}

/** What a drafted garment of the set-in families is made of. */
export interface UpperBodyDraftParts {
  readonly garmentId: string;
  /** The men's unless said. */
  readonly shape?: GarmentShape;
  readonly input: GarmentInput;
  readonly inputs: Pick<MensPulloverInputs, "size" | "fit" | "stitch" | "gauge" | "ribGauge">;
  readonly drafted: readonly DraftPiece[];
  readonly finished: Readonly<Record<string, number>>;
  readonly letters: Readonly<Record<string, MeasurementLetter>>;
  readonly sections: readonly GarmentSection[];
  readonly warnings: readonly DraftIssue[];
  readonly noteCodes: readonly string[];
  readonly measurements: Readonly<Record<string, number>>;
}

/** The drafted garment of its parts. A draft for legacy charts keeps its pieces' directions for drafting only. */
export function upperBodyDraft(parts: UpperBodyDraftParts): GarmentDraft {
  const { input, inputs, drafted, finished } = parts;
  const pieces = input.chartOrientation === "asWorn" ? [...drafted] : drafted.map(withUnexportedDirection);
  return {
    garmentId: parts.garmentId,
    shape: parts.shape ?? "mens",
    size: inputs.size,
    fit: inputs.fit,
    stitch: inputs.stitch,
    status: "draft",
    gauge: { ...inputs.gauge },
    ribGauge: { ...inputs.ribGauge },
    finished,
    ...(input.exportMetadata && { measurementFields: measurementFieldsFor(finished, parts.letters) }),
    pieces,
    pieceCount: pieces.reduce((sum, piece) => sum + piece.qty, 0),
    sections: structuredClone(parts.sections) as GarmentDraft["sections"],
    warnings: [...parts.warnings],
    noteCodes: [...parts.noteCodes],
    measurements: { ...parts.measurements },
  };
}

/** The drafted pullover of an input. */
export function mensPulloverDraft(input: GarmentInput, wording: GarmentWording = englishGarmentWording): GarmentDraft {
  const { inputs, warnings } = validated(input, wording);
  const g = mensPulloverGeometry(inputs);
  return upperBodyDraft({
    garmentId: MENS_PULLOVER_ID,
    input,
    inputs,
    drafted: mensPulloverPieces(inputs, g, wording),
    finished: mensPulloverFinished(g),
    letters: MENS_PULLOVER_LETTERS,
    sections: MENS_PULLOVER_TABLE.sections,
    warnings,
    noteCodes: ["note.chTurn", "note.rowSides", "note.counts", "note.pulloverDraft"],
    measurements: inputs.measurements,
  });
}

export const mensPulloverEngine: GarmentEngine = {
  id: MENS_PULLOVER_ID,
  shape: "mens",
  status: "available",
  ...engineTableFields(MENS_PULLOVER_TABLE),
  prefill: mensPulloverPrefill,
  validate: (input, wording = englishGarmentWording) => validateMensPullover(input, wording),
  finishedMeasurements: (input) => ({
    ...mensPulloverFinished(mensPulloverGeometry(validated(input, englishGarmentWording).inputs)),
  }),
  draft: mensPulloverDraft,
};
