import { FILET_YARN_KEY } from "../edits/extension-edit";
import { NO_STITCH_KEY } from "./no-stitch/record";
import { COLOR_CHECK_KEY } from "./color-check";

export { FILET_YARN_KEY, NO_STITCH_KEY, COLOR_CHECK_KEY };

/** Keys of the document core's feature records in `extensions`. */
export const LAYERS_KEY = "marrowlace.layers";
export const FRACTIONAL_KEY = "marrowlace.fractional";
export const BACKSTITCH_KEY = "marrowlace.backstitch";
export const LETTERING_KEY = "marrowlace.lettering";
export const LETTERING_RECORDS_KEY = "marrowlace.letteringRecords";

/**
 * Reserved: top-level fields of a chart text that this version does not
 * know, kept here so that they are written back at the top level.
 */
export const UNKNOWN_TOP_LEVEL_KEY = "$unknownTopLevel";
