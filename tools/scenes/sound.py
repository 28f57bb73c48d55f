"""The gameplay scene's sound manager and its sources."""


def objects():
    """Objects of the gameplay scene's audio."""
    return []
