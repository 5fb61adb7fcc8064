import { PrimaryButton, SecondaryButton } from "../components";
import { isCommandEnabled, type CommandRegistry } from "../commands";
import type { Translate } from "../text";
import { DialogFrame } from "./DialogFrame";

export interface ComingSoonDialogProps {
  readonly feature: "instructions" | "progress";
  readonly close: () => void;
  readonly t: Translate;
  readonly registry: Pick<CommandRegistry, "get" | "execute">;
}

/** Says a feature is not available in this build; for row tracking it points to pattern PDFs when they can be opened. */
export function ComingSoonDialog({ feature, close, t, registry }: ComingSoonDialogProps) {
  const progress = feature === "progress";
  const canOpenPdf = progress && isCommandEnabled(registry.get("file.openPdf"));
  return (
    <DialogFrame
      title={t(progress ? "shell.comingSoon.progress.title" : "shell.comingSoon.title")}
      onClose={close}
      closeLabel={t("action.close")}
      dismissOnScrim
      footer={
        <>
          <SecondaryButton onClick={close}>{t("action.close")}</SecondaryButton>
          {canOpenPdf && (
            <PrimaryButton
              onClick={() => {
                close();
                void registry.execute("file.openPdf");
              }}
            >
              {t("shell.comingSoon.progress.openPdf")}
            </PrimaryButton>
          )}
        </>
      }
    >
      <p>{t(`shell.comingSoon.${feature}`)}</p>
    </DialogFrame>
  );
}
