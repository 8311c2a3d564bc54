"""The right answer to a posed problem, worked out from the rows and the
operation as a screen reader reads them: shared by the window's and the
page's end-to-end tests."""


def coefficient(text):
    return {"": 1, "+": 1, "-": -1}[text] if text in ("", "+", "-") else int(text)


def row_coefficients(reading):
    """The two coefficients of a row read as a whole, such as
    "3χ マイナス ｙ" or "マイナス χ プラス 4ｙ"."""
    marks = reading.replace("マイナス ", "-").replace("プラス ", "+")
    x_text, y_text = marks.rstrip("ｙ").split("χ ")
    return coefficient(x_text), coefficient(y_text)


def right_answer(cells):
    """cells: the readings of "row1", "op" and "row2"."""
    sign = {"たす": 1, "ひく": -1}[cells["op"]]
    a1, b1 = row_coefficients(cells["row1"])
    a2, b2 = row_coefficients(cells["row2"])
    return a1 + sign * a2, b1 + sign * b2
