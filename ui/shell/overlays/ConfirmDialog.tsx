import { useRef } from "react";
import { PrimaryButton, SecondaryButton } from "../components";
import type { Translate } from "../text";
import { DialogFrame } from "./DialogFrame";
import type { ConfirmAnswer, ConfirmQuestion } from "./types";

export interface ConfirmDialogProps extends ConfirmQuestion {
  /** Answers the question (and closes the dialog); dismissing it answers "cancel". */
  readonly resolve: (answer: ConfirmAnswer) => void;
  readonly t: Translate;
}

/** A question before a step the user may not have meant: go ahead, or stay as things are. */
export function ConfirmDialog({ title, body, confirmLabel, resolve, t }: ConfirmDialogProps) {
  const ahead = useRef<HTMLButtonElement>(null);
  return (
    <DialogFrame
      role="alertdialog"
      title={title}
      onClose={() => resolve("cancel")}
      closeLabel={t("action.close")}
      initialFocus={ahead}
      footer={
        <>
          <SecondaryButton onClick={() => resolve("cancel")}>{t("action.cancel")}</SecondaryButton>
          <PrimaryButton ref={ahead} onClick={() => resolve("confirm")}>
            {confirmLabel}
          </PrimaryButton>
        </>
      }
    >
      <p>{body}</p>
    </DialogFrame>
  );
}
