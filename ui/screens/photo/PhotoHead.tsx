// The photo screen's props and header, shared by the screen while it opens its source and once it is open.
import type { ChartSizeChoice, PhotoProject } from "../../photo";
import { isEmbroideryFileName } from "../../photo/intake";
import { Button } from "../../shell/components";
import { useCore } from "../../shell/core";
import type { ReadFile } from "../../shell/intake";

export interface PhotoScreenProps {
  readonly tabId: string;
  readonly source: ReadFile;
  readonly project: PhotoProject;
  readonly size?: ChartSizeChoice;
  /** Portrait Studio: the screen tuned for faces. */
  readonly portrait?: boolean;
  /** Back to the view the screen was opened from. */
  readonly onBack: () => void;
  /** The picture picker again, with the same project. */
  readonly onChooseAnother: () => void;
}

/** The screen's header: Back, the title for a photo or an embroidery design, and what the screen adds (its steps). */
export function PhotoHead({
  source,
  portrait = false,
  onBack,
  children,
}: {
  readonly source: ReadFile;
  readonly portrait?: boolean;
  readonly onBack: () => void;
  readonly children?: React.ReactNode;
}) {
  const { t } = useCore();
  return (
    <header className="vq-screen__head">
      <Button variant="link" icon="chevron-left" onClick={onBack}>
        {t("action.back")}
      </Button>
      <h1 tabIndex={-1} data-view-heading>
        {t(portrait ? "portrait.title" : isEmbroideryFileName(source.name) ? "embroidery.title" : "photo.title")}
      </h1>
      {children}
    </header>
  );
}
