import type { ReactNode } from "react";
import { useEditor } from "../view-kit/context";

/** A popover of the palette strip: a titled dialog with a close button, closed by Escape too. */
export function Popover({
  title,
  onClose,
  children,
}: {
  readonly title: string;
  readonly onClose: () => void;
  readonly children: ReactNode;
}) {
  const t = useEditor().core.t;
  return (
    <div className="vqe-add-color" role="dialog" aria-label={title} onKeyDown={(e) => e.key === "Escape" && onClose()}>
      <header>
        <strong>{title}</strong>
        <button type="button" aria-label={t("addColor.close")} onClick={onClose}>
          ×
        </button>
      </header>
      {children}
    </div>
  );
}
