import { useState, type DragEvent, type ReactNode } from "react";
import { isPictureFile } from "../../photo/intake";
import { Button, Icon } from "../../shell/components";
import type { Translate } from "../../shell/text";
import type { PhotoInput } from "./photo-input";
import "./photo-tools.css";

export interface PhotoIntakeProps {
  readonly photo: PhotoInput;
  /** What the tool wants a photo of. */
  readonly label: string;
  readonly t: Translate;
  /** The tool's coaching card, beside the drop zone. */
  readonly coaching?: ReactNode;
}

/** The drop zone with "Choose a photo" and the paste hint, the tool's coaching beside it and a refusal under both. */
export function PhotoIntake({ photo, label, t, coaching }: PhotoIntakeProps) {
  const [over, setOver] = useState(false);
  const onDragOver = (event: DragEvent<HTMLDivElement>) => {
    event.preventDefault();
    event.dataTransfer.dropEffect = photo.busy ? "none" : "copy";
    setOver(true);
  };
  const onDrop = (event: DragEvent<HTMLDivElement>) => {
    event.preventDefault();
    setOver(false);
    const file = [...event.dataTransfer.files].find(isPictureFile);
    if (file && !photo.busy) photo.take(file);
  };
  return (
    <section className="vq-photo-intake" aria-label={label}>
      <div className="vq-photo-intake__row">
        <div
          className="vq-photo-intake__drop"
          data-over={over || undefined}
          aria-busy={photo.busy || undefined}
          onDragEnter={onDragOver}
          onDragOver={onDragOver}
          onDragLeave={() => setOver(false)}
          onDrop={onDrop}
        >
          <Icon name="images" className="vq-photo-intake__icon" />
          <p className="vq-photo-intake__title">{t("photoTools.drop")}</p>
          <Button variant="primary" onClick={photo.choose} disabled={photo.busy}>
            {t("photoTools.choose")}
          </Button>
          <p className="vq-photo-intake__hint">{t("photoTools.paste")}</p>
        </div>
        {coaching ? <div className="vq-photo-intake__coaching">{coaching}</div> : null}
      </div>
      {photo.error ? (
        <p className="vq-photo-intake__warning" role="alert">
          <Icon name="triangle-alert" className="vq-photo-intake__warning-icon" />
          {photo.error}
        </p>
      ) : null}
    </section>
  );
}
