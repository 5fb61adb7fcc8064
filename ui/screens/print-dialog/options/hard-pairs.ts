// How many colour pairs of the chart are hard to tell apart, for the note
// that a chart printed in colour alone may need symbols.
import { useEffect, useState } from "react";
import {
  colorCheckRequestOf,
  createColorChecker,
  normalizeColorCheckSettings,
  type ColorCheckSettings,
} from "../../../chart-tools";
import type { Pattern } from "../../../document";

/**
 * The pairs the colour check finds (its settings, the grid's offset, less
 * the pairs the user accepted), checked while `wanted`; 0 until the check
 * answers. Large charts are checked in the chart-tool worker.
 */
export function useHardPairs(
  pattern: Pattern,
  revision: number,
  wanted: boolean,
  settings: ColorCheckSettings | undefined,
): number {
  const [found, setFound] = useState<{ readonly of: number; readonly pairs: number } | null>(null);
  useEffect(() => {
    if (!wanted) return;
    const checker = createColorChecker();
    checker.request(colorCheckRequestOf(pattern, normalizeColorCheckSettings(settings)), (reply) =>
      setFound({ of: revision, pairs: reply.result.pairs.length }),
    );
    return () => checker.dispose();
  }, [pattern, revision, wanted, settings]);
  return wanted && found?.of === revision ? found.pairs : 0;
}
