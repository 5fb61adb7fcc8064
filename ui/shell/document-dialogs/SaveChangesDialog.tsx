import { useRef } from "react";
import { PrimaryButton, SecondaryButton } from "../components";
import { DialogFrame, type SaveChangesAnswer, type UnsavedItem } from "../overlays";
import type { Os } from "../../base/services/types";
import { saveChangesText } from "../../app/manager";
import { leavingFooter } from "./leaving-footer";
import type { Translate } from "./translate";
import "./leaving.css";

export interface SaveChangesDialogProps {
  /** The charts with unsaved work, in tab order. */
  readonly items: readonly UnsavedItem[];
  /** Answers the question (and closes the dialog); dismissing it answers "cancel". */
  readonly resolve: (answer: SaveChangesAnswer) => void;
  readonly t: Translate;
  readonly platform: Os;
}

/**
 * One question about every chart with unsaved work, asked before its tab
 * closes or the program ends: save them all, give the work up, or stay.
 */
export function SaveChangesDialog({ items, resolve, t, platform }: SaveChangesDialogProps) {
  const text = saveChangesText(items, t);
  const save = useRef<HTMLButtonElement>(null);
  return (
    <DialogFrame
      role="alertdialog"
      title={text.title}
      description={text.body}
      onClose={() => resolve("cancel")}
      closeLabel={t("action.close")}
      initialFocus={save}
      {...leavingFooter(platform, {
        keep: (
          <PrimaryButton ref={save} onClick={() => resolve("save")}>
            {t(items.length > 1 ? "dialog.saveChanges.saveAll" : "dialog.saveChanges.save")}
          </PrimaryButton>
        ),
        discard: (
          <SecondaryButton onClick={() => resolve("discard")}>{t("dialog.saveChanges.dontSave")}</SecondaryButton>
        ),
        cancel: <SecondaryButton onClick={() => resolve("cancel")}>{t("action.cancel")}</SecondaryButton>,
      })}
    >
      {text.list.length > 0 && (
        <ul className="vq-leaving__list">
          {text.list.map((line, at) => (
            <li key={at}>{line}</li>
          ))}
        </ul>
      )}
      {text.more && <p className="vq-leaving__more">{text.more}</p>}
    </DialogFrame>
  );
}
