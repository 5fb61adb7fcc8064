import { useRef } from "react";
import { PrimaryButton, SecondaryButton } from "../components";
import { DialogFrame, type CloseUnsavedAnswer } from "../overlays";
import type { Os } from "../../base/services/types";
import { leavingFooter } from "./leaving-footer";
import type { Translate } from "./translate";

export interface CloseUnsavedDialogProps {
  /** The chart whose save failed. */
  readonly name: string;
  /** Answers the question (and closes the dialog); dismissing it answers "cancel". */
  readonly resolve: (answer: CloseUnsavedAnswer) => void;
  readonly t: Translate;
  readonly platform: Os;
}

/**
 * Asked when saving a chart on the way out failed: save it somewhere else,
 * close it without saving, or stay.
 */
export function CloseUnsavedDialog({ name, resolve, t, platform }: CloseUnsavedDialogProps) {
  const elsewhere = useRef<HTMLButtonElement>(null);
  return (
    <DialogFrame
      role="alertdialog"
      title={t("dialog.closeUnsaved.title", { name })}
      onClose={() => resolve("cancel")}
      closeLabel={t("action.close")}
      initialFocus={elsewhere}
      {...leavingFooter(platform, {
        keep: (
          <PrimaryButton ref={elsewhere} onClick={() => resolve("saveElsewhere")}>
            {t("action.saveElsewhere")}
          </PrimaryButton>
        ),
        discard: <SecondaryButton onClick={() => resolve("close")}>{t("dialog.closeUnsaved.close")}</SecondaryButton>,
        cancel: <SecondaryButton onClick={() => resolve("cancel")}>{t("action.cancel")}</SecondaryButton>,
      })}
    />
  );
}
