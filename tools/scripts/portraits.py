"""The cast's portraits: a head and shoulders of each speaker on the
portrait plaque (104 x 86, slate face, parchment rim), dressed as their
figure in the room is (cast_sprites.PEOPLE and the partners' looks), with a
face: eyes, brows, nose and mouth. draw_interface_art places them on the
status sheet; content/STYLE.md lists the frames.
"""
from draw_interface_art import (AMBER, DUSK, EMBER, GOLD, MOON, NIGHT, PARCH, REED, SLATE, STONE, TEAL,
                                circle, lantern_icon, path, poly, rrect)

W, H = 104, 86
CX, CY, R = 52, 38, 20  # the head
SKIN = "#e8c49a"
DARK_SKIN = "#b9875f"
WHITE_EYE = "#fbf6ea"


def plaque(body):
    """The slate face, the bust and then the rim over its edges."""
    return (rrect(1.5, 1.5, W - 3, H - 3, 14, SLATE) + body +
            rrect(1.5, 1.5, W - 3, H - 3, 14, "none", PARCH, 3))


def shoulders(coat, shade, wide=1.0, collar=None):
    half = 34 * wide
    body = path(f"M{CX - half},{H - 2} C{CX - half},{H - 22} {CX - half + 10},{H - 26} {CX - 12},{H - 27} "
                f"L{CX + 12},{H - 27} C{CX + half - 10},{H - 26} {CX + half},{H - 22} {CX + half},{H - 2} Z",
                fill=coat)
    body += path(f"M{CX - 10},{H - 27} L{CX},{H - 12} L{CX + 10},{H - 27} Z", fill=shade)
    if collar:
        body += path(f"M{CX - 14},{H - 28} L{CX},{H - 16} L{CX + 14},{H - 28} L{CX + 8},{H - 29} "
                     f"L{CX},{H - 22} L{CX - 8},{H - 29} Z", fill=collar)
    return body


def neck(skin):
    return rrect(CX - 7, CY + R - 6, 14, 14, 4, skin)


def head(skin):
    return (circle(CX - R + 1, CY + 2, 4.5, skin) + circle(CX + R - 1, CY + 2, 4.5, skin) +
            f'<ellipse cx="{CX}" cy="{CY}" rx="{R - 1}" ry="{R}" fill="{skin}"/>')


def eyes(brow, kind="open", dy=0, apart=8, iris=NIGHT, lid=None):
    """Two eyes and their brows; kind open, kind (smiling arcs), gruff
    (brows low and slanted), wide (a child's) or sleepy (lids half down)."""
    y = CY - 1 + dy
    out = ""
    for side in (-1, 1):
        x = CX + side * apart
        if kind == "kind":
            out += path(f"M{x - 4},{y + 1} Q{x},{y - 4} {x + 4},{y + 1}", stroke=NIGHT, sw=2.5)
        else:
            big = 4.5 if kind == "wide" else 3.8
            out += f'<ellipse cx="{x}" cy="{y}" rx="{big}" ry="{big + 0.6}" fill="{WHITE_EYE}"/>'
            out += circle(x + side * 0.5, y + 0.5, 2.3 if kind == "wide" else 2.0, iris)
            out += circle(x + side * 0.5 - 0.8, y - 0.6, 0.8, WHITE_EYE)
            if kind == "sleepy":
                out += path(f"M{x - 5},{y - 1} L{x + 5},{y - 1} L{x + 5},{y - 6} L{x - 5},{y - 6} Z", fill=lid)
                out += path(f"M{x - 6},{y - 8} Q{x},{y - 12} {x + 6},{y - 8}", stroke=brow, sw=3.5)
        if kind == "gruff":
            out += path(f"M{x - side * 6},{y - 8} L{x + side * 6},{y - 5}", stroke=brow, sw=3.5)
        elif kind != "sleepy":
            out += path(f"M{x - 5},{y - 7} Q{x},{y - 10} {x + 5},{y - 7}", stroke=brow, sw=2.5)
    return out


def nose(skin_shade, dy=0):
    return path(f"M{CX},{CY + 1 + dy} L{CX - 3},{CY + 8 + dy} L{CX + 2},{CY + 8 + dy}", stroke=skin_shade, sw=2)


def mouth(kind="smile", dy=0, colour="#8a3a2a"):
    y = CY + 12 + dy
    if kind == "smile":
        return path(f"M{CX - 6},{y} Q{CX},{y + 5} {CX + 6},{y}", stroke=colour, sw=2.5)
    if kind == "grin":
        return path(f"M{CX - 7},{y - 1} Q{CX},{y + 7} {CX + 7},{y - 1} Z", fill=colour)
    if kind == "flat":
        return path(f"M{CX - 5},{y + 1} L{CX + 5},{y + 1}", stroke=colour, sw=2.5)
    return path(f"M{CX - 6},{y + 2} Q{CX},{y - 2} {CX + 6},{y + 2}", stroke=colour, sw=2.5)  # frown


def beard(colour, full=True):
    if full:
        return path(f"M{CX - R + 1},{CY + 2} C{CX - R + 2},{CY + 22} {CX - 8},{CY + 28} {CX},{CY + 28} "
                    f"C{CX + 8},{CY + 28} {CX + R - 2},{CY + 22} {CX + R - 1},{CY + 2} "
                    f"C{CX + 12},{CY + 10} {CX + 8},{CY + 8} {CX},{CY + 8} "
                    f"C{CX - 8},{CY + 8} {CX - 12},{CY + 10} {CX - R + 1},{CY + 2} Z", fill=colour)
    return path(f"M{CX - 12},{CY + 10} C{CX - 10},{CY + 22} {CX + 10},{CY + 22} {CX + 12},{CY + 10} "
                f"C{CX + 6},{CY + 14} {CX - 6},{CY + 14} {CX - 12},{CY + 10} Z", fill=colour)


def hair_cap(colour, low=0):
    """Hair over the crown, parted, down to the ears."""
    return path(f"M{CX - R - 1},{CY + 4 + low} C{CX - R - 2},{CY - R - 8} {CX + R + 2},{CY - R - 8} "
                f"{CX + R + 1},{CY + 4 + low} L{CX + R - 3},{CY - 4} C{CX + 8},{CY - 10} {CX - 2},{CY - 14} "
                f"{CX - 6},{CY - 10} C{CX - 10},{CY - 8} {CX - 16},{CY - 6} {CX - R + 3},{CY - 4} Z", fill=colour)


def hood(colour, inner=None):
    out = path(f"M{CX - R - 8},{H - 24} C{CX - R - 10},{CY - R - 14} {CX + R + 10},{CY - R - 14} "
               f"{CX + R + 8},{H - 24} L{CX + R + 1},{H - 28} C{CX + R + 2},{CY - R + 2} {CX - R - 2},{CY - R + 2} "
               f"{CX - R - 1},{H - 28} Z", fill=colour)
    if inner:
        out += path(f"M{CX - R - 1},{H - 28} C{CX - R - 2},{CY - R + 2} {CX + R + 2},{CY - R + 2} "
                    f"{CX + R + 1},{H - 28}", stroke=inner, sw=2)
    return out


# --- the cast ---------------------------------------------------------------------

def bram(lantern=True):
    grey, beard_c = "#b8b2a4", "#d9d2c0"
    body = shoulders("#6b4a2a", "#4e3520", wide=1.15, collar=STONE)
    body += neck(SKIN) + head(SKIN) + hair_cap(grey)
    body += beard(beard_c) + eyes("#8a8578", "gruff") + nose("#c09a70")
    body += path(f"M{CX - 9},{CY + 9} Q{CX},{CY + 5} {CX + 9},{CY + 9}", stroke=beard_c, sw=4)  # moustache
    body += mouth("smile", dy=2, colour="#6b4a2a")
    if lantern:
        body += lantern_icon(86, 64, 26, AMBER, GOLD)
    return body


def wren(extra=""):
    hair = "#8a3a2a"
    body = shoulders(TEAL, "#1d4a52")
    body += path(f"M{CX - 30},{H - 20} L{CX - 22},{H - 26} L{CX + 30},{H - 6} L{CX + 26},{H - 2} Z", fill=EMBER)
    body += neck(SKIN)
    # Two short tails behind the head.
    body += rrect(CX - R - 8, CY - 2, 9, 20, 4, hair) + rrect(CX + R - 1, CY - 2, 9, 20, 4, hair)
    body += head(SKIN) + hair_cap(hair, low=-2)
    body += path(f"M{CX - 14},{CY - 14} L{CX - 4},{CY - 8} L{CX + 2},{CY - 15} L{CX + 8},{CY - 9} "
                 f"L{CX + 14},{CY - 14} L{CX + 6},{CY - 19} L{CX - 8},{CY - 19} Z", fill=hair)  # fringe
    body += eyes(hair, "open") + nose("#c09a70") + mouth("smile")
    body += circle(CX - 12, CY + 7, 1.2, "#c09a70") + circle(CX + 12, CY + 7, 1.2, "#c09a70")
    return body + extra


def hesk():
    grey, beard_c = "#6a6a6a", "#8a8a8a"
    body = shoulders("#4a5a3a", "#35412a", wide=1.1, collar=AMBER)
    body += neck(SKIN) + head(SKIN) + hair_cap(grey)
    body += beard(beard_c, full=False) + eyes(beard_c, "gruff", apart=9) + nose("#c09a70")
    body += mouth("frown", dy=-1, colour="#5a3a2a")
    # His staff at his shoulder, the warden's badge on his coat.
    body += rrect(84, 20, 5, 66, 2, "#6b4a2a") + circle(32, H - 14, 5, AMBER) + circle(32, H - 14, 2, NIGHT)
    return body


def marrow():
    white = "#f3efe6"
    body = shoulders("#5a4a6a", "#423650")
    body += hood("#3e3250")
    body += neck(DARK_SKIN) + head(DARK_SKIN)
    body += path(f"M{CX - R + 1},{CY - 2} C{CX - R},{CY - 12} {CX - 8},{CY - 18} {CX - 4},{CY - 12} Z", fill=white)
    body += path(f"M{CX + R - 1},{CY - 2} C{CX + R},{CY - 12} {CX + 8},{CY - 18} {CX + 4},{CY - 12} Z", fill=white)
    body += beard(white)
    body += eyes(white, "sleepy", lid="#9a6a48") + nose("#8a6040")
    body += path(f"M{CX - 9},{CY + 9} Q{CX},{CY + 5} {CX + 9},{CY + 9}", stroke=white, sw=4)
    # Lines of an old face.
    body += path(f"M{CX - 16},{CY + 3} L{CX - 12},{CY + 4} M{CX + 16},{CY + 3} L{CX + 12},{CY + 4}",
                 stroke="#8a6040", sw=1.5)
    return body


def tilda():
    hair = "#8a6a3a"
    body = shoulders("#8a3a2a", "#63291d", wide=1.15)
    body += path(f"M{CX - 16},{H - 2} L{CX - 14},{H - 20} L{CX + 14},{H - 20} L{CX + 16},{H - 2} Z", fill=PARCH)  # apron
    body += neck(SKIN)
    body += circle(CX, CY - R - 2, 8, hair)  # the bun
    body += head(SKIN) + hair_cap(hair)
    body += eyes(hair, "kind") + nose("#c09a70") + mouth("grin")
    body += circle(CX - 12, CY + 6, 3, "#e0a080") + circle(CX + 12, CY + 6, 3, "#e0a080")
    # Flour on her cheek and her sleeves.
    body += circle(CX + 14, CY + 1, 1.5, WHITE_EYE) + circle(CX + 16, CY + 3, 1, WHITE_EYE)
    return body


def ode():
    dark = "#262b3b"
    body = shoulders("#2a4a6a", "#1d344b", collar=GOLD)
    body += neck(DARK_SKIN) + head(DARK_SKIN) + hair_cap(dark)
    body += beard(dark, full=False) + eyes(dark, "open") + nose("#8a6040") + mouth("smile", colour="#5a3020")
    body += ode_hat(CX, CY - R + 2, 1.0)
    body += rrect(86, 8, 5, 78, 2, "#6b4a2a")  # his ferry pole
    return body


def ode_hat(cx, brim_y, scale):
    """Ferryman Ode's wide hat, also drawn on his figure."""
    s = scale
    return (rrect(cx - 28 * s, brim_y - 4 * s, 56 * s, 8 * s, 4 * s, "#5e3c1e") +
            path(f"M{cx - 16 * s},{brim_y - 2 * s} C{cx - 16 * s},{brim_y - 20 * s} {cx + 16 * s},{brim_y - 20 * s} "
                 f"{cx + 16 * s},{brim_y - 2 * s} Z", fill="#5e3c1e") +
            rrect(cx - 16 * s, brim_y - 7 * s, 32 * s, 4 * s, 1, GOLD))


def pip():
    hair = "#c8452f"
    body = shoulders("#d8a030", "#8a6420", wide=0.85)
    body += neck(SKIN)
    body += head(SKIN)
    # A mop of red hair, tufts sticking out.
    body += path(f"M{CX - R - 3},{CY + 2} L{CX - R - 7},{CY - 8} L{CX - R},{CY - 10} L{CX - R - 2},{CY - 20} "
                 f"L{CX - 8},{CY - 20} L{CX - 6},{CY - 28} L{CX + 4},{CY - 21} L{CX + 12},{CY - 27} "
                 f"L{CX + 14},{CY - 18} L{CX + R + 5},{CY - 16} L{CX + R},{CY - 8} L{CX + R + 6},{CY - 2} "
                 f"L{CX + R - 2},{CY + 2} L{CX + 10},{CY - 10} L{CX},{CY - 8} L{CX - 10},{CY - 11} Z", fill=hair)
    body += eyes(hair, "wide") + nose("#c09a70") + mouth("grin")
    for x, y in ((-12, 6), (-9, 8), (-14, 9), (12, 6), (9, 8), (14, 9)):
        body += circle(CX + x, CY + y, 1.1, "#b8703a")
    return body


def alder():
    body = shoulders("#d9d2c0", "#aaa390")
    body += hood(PARCH, inner="#aaa390")
    body += neck(SKIN) + head(SKIN)
    body += path(f"M{CX - R + 2},{CY - 2} C{CX - R + 2},{CY - R} {CX + R - 2},{CY - R} {CX + R - 2},{CY - 2} "
                 f"C{CX + 8},{CY - 10} {CX - 8},{CY - 10} {CX - R + 2},{CY - 2} Z", fill="#3a4260")
    body += eyes("#3a4260", "kind") + nose("#c09a70") + mouth("smile")
    body += circle(CX, H - 14, 5, TEAL) + circle(CX, H - 14, 2, PARCH)  # her pendant
    return body


def king():
    grey, shade = "#7d8270", "#5b5f52"
    body = shoulders("#43473d", "#2c2f27", wide=1.3)
    body += path(f"M{CX - 44},{H - 2} L{CX - 36},{H - 24} L{CX - 12},{H - 28} L{CX - 18},{H - 2} Z "
                 f"M{CX + 44},{H - 2} L{CX + 36},{H - 24} L{CX + 12},{H - 28} L{CX + 18},{H - 2} Z", fill=EMBER)
    # A Murkling's head: wide and low, no neck, lamp-shy eyes.
    body += f'<ellipse cx="{CX}" cy="{CY + 8}" rx="30" ry="24" fill="{grey}"/>'
    body += f'<ellipse cx="{CX}" cy="{CY + 18}" rx="18" ry="10" fill="{shade}"/>'
    for side in (-1, 1):
        x = CX + side * 11
        body += circle(x, CY + 2, 8, MOON) + circle(x + side, CY + 3, 4, NIGHT) + circle(x - 1, CY + 1, 1.5, MOON)
        body += path(f"M{x - 9},{CY - 7} L{x + 9},{CY - 7 + side * 3}", stroke=shade, sw=3.5)
    body += path(f"M{CX - 12},{CY + 18} Q{CX},{CY + 24} {CX + 12},{CY + 18}", stroke=NIGHT, sw=3)
    body += poly([(CX - 8, CY + 19), (CX - 5, CY + 24), (CX - 2, CY + 20)], MOON)
    body += poly([(CX + 8, CY + 19), (CX + 5, CY + 24), (CX + 2, CY + 20)], MOON)
    # His crown.
    body += poly([(CX - 20, CY - 12), (CX - 22, CY - 30), (CX - 11, CY - 20), (CX, CY - 34), (CX + 11, CY - 20),
                   (CX + 22, CY - 30), (CX + 20, CY - 12)], GOLD)
    body += circle(CX, CY - 17, 3, EMBER)
    return body


def stranger(coat, skin=SKIN, hair="#5a4a3a", extra=""):
    """Anyone the story does not name: a plain face in a plain coat."""
    body = shoulders(coat, NIGHT) + neck(skin) + head(skin) + hair_cap(hair)
    return body + eyes(hair, "open") + nose("#c09a70") + mouth("flat") + extra


def guard():
    helmet = path(f"M{CX - R - 4},{CY - 2} C{CX - R - 4},{CY - R - 14} {CX + R + 4},{CY - R - 14} "
                  f"{CX + R + 4},{CY - 2} Z", fill=STONE) + rrect(CX - R - 6, CY - 5, 2 * R + 12, 6, 3, "#6a6f78")
    return stranger(REED, extra=helmet)


def villager():
    cap = path(f"M{CX - R - 2},{CY - 6} C{CX - R},{CY - R - 10} {CX + R},{CY - R - 10} {CX + R + 2},{CY - 6} Z",
               fill=REED)
    return stranger(AMBER, hair="#6b4a2a", extra=cap)


def narrator():
    """The storyteller's open book."""
    return path("M18,24 L50,18 L50,70 L18,76 Z M86,24 L54,18 L54,70 L86,76 Z", fill=PARCH)


# Speakers by their code (the order of the speaker names among the texts).
SPEAKERS = {
    "wren": wren, "bram": bram, "narrator": narrator, "hesk": hesk, "marrow": marrow, "tilda": tilda,
    "ode": ode, "pip": pip, "king": king, "alder": alder, "guard": guard, "villager": villager,
}
