// The key step's label reading: each key row is named after the label
// printed beside its key square, read by the program's text recognition,
// while the user has not named it.
import { useEffect, useMemo, useRef, type Dispatch, type SetStateAction } from "react";
import { createKeyLabelReader, type RgbaPicture } from "../../chart-read";
import type { OcrGroup } from "../../base/services/types";
import type { AppCore } from "../../shell/core";
import type { WorkingCopy } from "./model";

/** The copy with row `index` named `name`, unless the user has named it meanwhile. */
export function nameFromLabel(copy: WorkingCopy, index: number, name: string): WorkingCopy {
  const row = copy.key[index];
  if (!row || row.nameTouched || row.name === name) return copy;
  return { ...copy, key: copy.key.map((r, i) => (i === index ? { ...r, name } : r)) };
}

export interface KeyLabelsInput {
  /** Text recognition; null where the program has none (the browser preview). */
  readonly ocr: OcrGroup | null;
  /** The key step shows and the `ocr` setting is on. */
  readonly on: boolean;
  readonly copy: WorkingCopy | null;
  /** The picture being read; none for a chart joined from several pages. */
  readonly frame: RgbaPicture | null;
  readonly setCopy: Dispatch<SetStateAction<WorkingCopy | null>>;
  /** Takes one line per batch of crops once all are answered: how many were sent and how many read. */
  readonly log: AppCore["log"];
}

/** The text recognition with its answers counted; each batch ends in one log line. */
function counted(ocr: OcrGroup, log: AppCore["log"]): Pick<OcrGroup, "readTextCrop"> {
  let pending = 0;
  let sent = 0;
  let read = 0;
  return {
    async readTextCrop(crop) {
      pending++;
      sent++;
      try {
        const answer = await ocr.readTextCrop(crop);
        if (answer) read++;
        return answer;
      } finally {
        if (--pending === 0) {
          log.info("chartPhoto.keyLabels", { sent, read });
          sent = 0;
          read = 0;
        }
      }
    },
  };
}

/**
 * Sends the label area of every row not sent yet for the working copy's
 * result (all at once) whenever the step shows or the copy or frame change;
 * each answer names its row when it arrives, if the row's name is still
 * untouched. The reader lives as long as the screen, so going back and
 * forth between the steps sends nothing again until the result changes.
 */
export function useKeyLabels({ ocr, on, copy, frame, setCopy, log }: KeyLabelsInput): void {
  const latest = useRef(copy);
  useEffect(() => {
    latest.current = copy;
  }, [copy]);
  const reader = useMemo(
    () =>
      ocr &&
      createKeyLabelReader({
        ocr: counted(ocr, log),
        currentRow: (index) => latest.current?.key[index],
        setName: (index, name) => setCopy((current) => current && nameFromLabel(current, index, name)),
      }),
    [ocr, setCopy, log],
  );
  useEffect(() => () => reader?.dispose(), [reader]);
  useEffect(() => {
    if (reader && on && copy && frame) reader.read(copy.result, copy.key, frame);
  }, [reader, on, copy, frame]);
}
