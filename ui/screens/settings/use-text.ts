import { useTranslator } from "../../shell/components";
import type { Translate } from "../../shell/text";

const keysOnly: Translate = (key) => key;

/** The translator of the surrounding frame; the bare keys where none is given. */
export const useText = (): Translate => useTranslator() ?? keysOnly;
